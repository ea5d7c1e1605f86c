// libFuzzer target: the decoder over shots made from arbitrary inputs (FuzzInput), all in
// memory. Besides the sanitizers' reports, it stops on a decoded record whose arrays do not fit
// the picture size, and on a refused input that left anything in the record.

#include "fuzzinput.h"
#include "shotdecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(FuzzInput::maxLength))
        return -1; // keeps the corpus to inputs that stand for files near a shot's length
    // Exactly the file's length: a read past it is reported.
    const QByteArray file = FuzzInput::expand(data, int(size));
    ThermalImageData record;
    int paletteOffset = 0;
    if (!ShotDecoder::decode(file, &record, &paletteOffset)) {
        if (!record.fileBytes.isEmpty() || !record.levels.isEmpty() || record.width != 0)
            std::abort();
        return 0;
    }
    const qint64 count = qint64(record.width) * record.height;
    if (record.width <= 0 || record.height <= 0 || count != record.levels.size()
        || count != record.rawLevels.size() || count != record.tempsC.size()
        || count != record.tempsF.size() || count != record.pixels.size()
        || record.palette.size() != 512 || record.rawPalette.size() != 512
        || record.paletteColors.size() != 256 || paletteOffset != ShotLayout::trailerOffset + count
        || paletteOffset + ShotLayout::scalarsLength > file.size())
        std::abort();
    return 0;
}
