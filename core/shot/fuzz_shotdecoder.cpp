// libFuzzer target: the decoder over shots made from arbitrary inputs (FuzzInput), all in
// memory. Besides the sanitizers' reports, it stops on a decoded record whose arrays do not fit
// the picture size, on a refused input that changed the record, and on a fault that disagrees
// with the result.
//
// One record serves every run, as a caller that loads shot after shot into the same record
// would use it: its arrays keep their capacity, so a run allocates no picture-sized array
// beyond the decoder's own copies, and a refusal is checked against a record that a previous
// run filled, not only an empty one.

#include "fuzzinput.h"
#include "shotdecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {
// What a refusal must leave as it was: every number and where each array lies.
struct RecordState
{
    explicit RecordState(const ThermalImageData& d)
        : numbers { d.unitFlag, d.highTemp, d.lowTemp, d.highLevel, d.lowLevel, d.centerTemp,
            d.emissivity, d.modelCode, d.mark1X, d.mark1Y, d.mark2X, d.mark2Y, d.mark3X, d.mark3Y,
            d.width, d.height }
        , arrays { d.fileBytes.constData(), d.rawLevels.constData(), d.rawPalette.constData(),
            d.levels.constData(), d.palette.constData(), d.pixels.constData(),
            d.paletteColors.constData(), d.tempsC.constData(), d.tempsF.constData() }
        , sizes { d.fileBytes.size(), d.rawLevels.size(), d.rawPalette.size(), d.levels.size(),
            d.palette.size(), d.pixels.size(), d.paletteColors.size(), d.tempsC.size(),
            d.tempsF.size() }
    {
    }
    bool operator==(const RecordState& o) const
    {
        return numbers == o.numbers && arrays == o.arrays && sizes == o.sizes;
    }

    std::array<qint64, 16> numbers;
    std::array<const void*, 9> arrays;
    std::array<int, 9> sizes;
};

bool fitsPicture(const ThermalImageData& d, const QByteArray& file, int paletteOffset)
{
    const qint64 count = qint64(d.width) * d.height;
    return d.width > 0 && d.height > 0 && count == d.levels.size() && count == d.rawLevels.size()
        && count == d.tempsC.size() && count == d.tempsF.size() && count == d.pixels.size()
        && d.palette.size() == 512 && d.rawPalette.size() == 512 && d.paletteColors.size() == 256
        && d.fileBytes.size() == file.size() && paletteOffset == ShotLayout::trailerOffset + count
        && paletteOffset + ShotLayout::scalarsLength <= file.size();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(FuzzInput::maxLength))
        return -1; // keeps the corpus to inputs that stand for files near a shot's length
    static FuzzInput::Expander files;
    static ThermalImageData record;
    const QByteArray file = files.expand(data, int(size));
    const RecordState before(record);
    int paletteOffset = 0;
    ShotFault fault = ShotFault::None;
    if (!ShotDecoder::decode(file, &record, &paletteOffset, &fault)) {
        if (fault == ShotFault::None || !(RecordState(record) == before))
            std::abort();
        return 0;
    }
    if (fault != ShotFault::None)
        std::abort();
    if (!fitsPicture(record, file, paletteOffset))
        std::abort();
    return 0;
}
