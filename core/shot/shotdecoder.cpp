#include "shotdecoder.h"

#include <array>
#include <cstring>

namespace {
// Fills a vector of count entries from a table indexed by level, in place: a vector that holds
// count entries already (the record of the shot decoded before) is written over without a
// new allocation, default construction or page faults, which cost far more than the copy.
template <typename T>
void fillByLevel(QVector<T>* out, const uchar* levels, int count, const std::array<T, 256>& table)
{
    if (out->size() != count) {
        out->clear();
        out->reserve(count); // exactly count: resize alone would round the capacity up
        out->resize(count);
    }
    T* entry = out->data();
    for (int i = 0; i < count; ++i)
        entry[i] = table[levels[i]];
}

// Copies count bytes into target, reusing its allocation.
void assignBytes(QByteArray* target, const char* bytes, int count)
{
    target->resize(count);
    std::memcpy(target->data(), bytes, size_t(count));
}
}

namespace ShotDecoder {
QColor colourOf(quint16 word)
{
    return QColor::fromRgb(ShotParts::rgbOf(word));
}

bool decode(const QByteArray& bytes, ThermalImageData* record, int* paletteOffset, ShotFault* fault)
{
    const auto* file = reinterpret_cast<const uchar*>(bytes.constData());
    ShotFacts f;
    const ShotFault found = ShotParts::parse(file, bytes.size(), &f);
    if (fault)
        *fault = found;
    if (found != ShotFault::None)
        return false;
    const int count = f.pixelCount();
    const int p = f.paletteOffset;

    ThermalImageData& d = *record;
    d.fileBytes = bytes;
    assignBytes(&d.rawLevels, bytes.constData() + ShotLayout::trailerOffset, count);
    assignBytes(&d.rawPalette, bytes.constData() + p, ShotLayout::paletteLength);
    d.unitFlag = f.unitFlag;
    d.highTemp = f.highTemp;
    d.lowTemp = f.lowTemp;
    d.highLevel = f.highLevel;
    d.lowLevel = f.lowLevel;
    d.centerTemp = f.centerTemp;
    d.emissivity = f.emissivity;
    d.modelCode = f.modelCode;
    d.mark1X = f.marks[0];
    d.mark1Y = f.marks[1];
    d.mark2X = f.marks[2];
    d.mark2Y = f.marks[3];
    d.mark3X = f.marks[4];
    d.mark3Y = f.marks[5];
    d.width = f.width;
    d.height = f.height;

    d.levels.resize(count);
    auto* levels = reinterpret_cast<uchar*>(d.levels.data());
    ShotParts::levelsInPictureOrder(file, f, levels);

    // A temperature depends on the level alone, so each of the 256 levels is evaluated once.
    std::array<double, 256> celsius;
    std::array<double, 256> fahrenheit;
    ShotParts::levelTemperatures(f, &celsius, &fahrenheit);
    std::array<QColor, 256> colours;
    for (int k = 0; k < 256; ++k)
        colours[size_t(k)] = colourOf(ShotParts::paletteWord(file, f, k));

    fillByLevel(&d.tempsC, levels, count, celsius);
    fillByLevel(&d.tempsF, levels, count, fahrenheit);
    fillByLevel(&d.pixels, levels, count, colours); // the stored palette, not the reversed one

    // palette: entries in reverse order, bytes inside an entry unchanged; paletteColors: its
    // colours, so the colour of level 255 comes first.
    const char* rawPalette = bytes.constData() + p;
    d.palette.resize(ShotLayout::paletteLength);
    char* palette = d.palette.data();
    d.paletteColors.resize(256);
    QColor* paletteColors = d.paletteColors.data();
    for (int i = 0; i < 256; ++i) {
        palette[2 * i] = rawPalette[510 - 2 * i];
        palette[2 * i + 1] = rawPalette[511 - 2 * i];
        paletteColors[i] = colours[size_t(255 - i)];
    }

    if (paletteOffset)
        *paletteOffset = p;
    return true;
}
}
