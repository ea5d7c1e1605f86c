/*
 * Decodes one shot held in memory into levels, temperatures, colours and marked points. decode
 * checks the length and the picture size before it writes to the record, then fills the scalars,
 * which must be in place before the calibration line is built from that record. The levels are put
 * in picture order next, and each pixel's temperatures and colour come from 256-entry tables
 * indexed by its level.
 */
#include "shotdecoder.h"

#include "calibrationline.h"
#include "temperatureunit.h"

#include <array>

namespace {
quint16 le16(const uchar* at)
{
    return quint16(at[0] | (at[1] << 8));
}

qint32 le32(const uchar* at)
{
    return qint32(
        quint32(at[0]) | (quint32(at[1]) << 8) | (quint32(at[2]) << 16) | (quint32(at[3]) << 24));
}

// Picture order from the camera's stored order.
void reorderLevels(const uchar* raw, int width, int height, int modelCode, uchar* levels)
{
    // The product fits an int because decode has already bounded the pixel count by the file
    // length.
    const int count = width * height;
    if (modelCode == 1) {
        // Stored as W rows of H bytes: the picture turned a quarter turn.
        for (int y = 0; y < height; ++y) {
            uchar* row = levels + qint64(y) * width;
            // With width 3 and height 2, the pixel at x 0, y 0 comes from raw[4] and the one at x
            // 2, y 1 from raw[1].
            for (int x = 0; x < width; ++x)
                row[x] = raw[qint64(width - 1 - x) * height + y];
        }
    } else if (modelCode == 5 || modelCode == 9) {
        // Reading the bytes backwards turns the picture by half a turn.
        for (int i = 0; i < count; ++i)
            levels[i] = raw[count - 1 - i];
    } else {
        // No reordering is known for other models: the stored order is the picture order.
        std::copy(raw, raw + count, levels);
    }
}

struct Point
{
    qint32 x;
    qint32 y;
};

// Moves a stored mark into the coordinates of the reordered picture. For model 1, width 240, u 20
// and v 10 give (229, 19), or (9, 19) for the third mark, which is not mirrored. Nothing is
// clamped: u 0 gives y -1.
Point markedPoint(quint16 u, quint16 v, int width, int height, int modelCode, bool third)
{
    if (modelCode == 1)
        return third ? Point { v - 1, u - 1 } : Point { width - v - 1, u - 1 };
    if (modelCode == 5 || modelCode == 9)
        return Point { width - u - 1, height - v - 1 };
    return Point { 0, 0 };
}
}

namespace ShotDecoder {
QColor colourOf(quint16 word)
{
    // Each channel is shifted up to eight bits, so the word 0xFFFF gives (248, 252, 248).
    return QColor((word >> 11) << 3, ((word >> 5) & 63) << 2, (word & 31) << 3);
}

bool decode(const QByteArray& bytes, ThermalImageData* record, int* paletteOffset)
{
    using namespace ShotLayout;
    const int size = bytes.size();
    if (size != fileLength && size != extendedLength)
        return false;
    const auto* file = reinterpret_cast<const uchar*>(bytes.constData());
    const qint32 width = le32(file + widthOffset);
    const qint32 height = le32(file + heightOffset);
    if (width <= 0 || height <= 0)
        return false;
    // 64-bit: a header may claim up to 2^62 pixels.
    const qint64 pixelCount = qint64(width) * qint64(height);
    // Bounds every later read of the trailer: the short file holds at most 76800 pixels, the long
    // one 76818. It also means the narrowing to int below loses nothing.
    if (trailerOffset + pixelCount + scalarsLength > size)
        return false;
    const int count = int(pixelCount);
    const int p = trailerOffset + count;
    const uchar* raw = file + trailerOffset;
    const uchar* tail = file + p;

    ThermalImageData& d = *record;
    d.fileBytes = bytes;
    d.rawLevels = bytes.mid(trailerOffset, count);
    d.rawPalette = bytes.mid(p, paletteLength);
    // Offsets from tail count from the end of the level bytes, so they move with the picture size.
    d.unitFlag = tail[512];
    // The cast to a signed type keeps temperatures below zero: 0xFFFF reads as -1.
    d.highTemp = qint16(le16(tail + 513));
    d.lowTemp = qint16(le16(tail + 515));
    d.highLevel = tail[517];
    d.lowLevel = tail[518];
    d.centerTemp = qint16(le16(tail + 519));
    d.emissivity = tail[521];
    d.modelCode = tail[522];
    d.width = width;
    d.height = height;

    Point marks[3];
    for (int i = 0; i < 3; ++i) {
        // Each mark takes four bytes; the third ends at tail + 537, the last byte the size check
        // covers.
        marks[i] = markedPoint(
            le16(tail + 526 + 4 * i), le16(tail + 528 + 4 * i), width, height, d.modelCode, i == 2);
    }
    d.mark1X = marks[0].x;
    d.mark1Y = marks[0].y;
    d.mark2X = marks[1].x;
    d.mark2Y = marks[1].y;
    d.mark3X = marks[2].x;
    d.mark3Y = marks[2].y;

    d.levels.resize(count);
    auto* levels = reinterpret_cast<uchar*>(d.levels.data());
    reorderLevels(raw, width, height, d.modelCode, levels);

    // The temperature depends on the level alone, so each of the 256 levels is evaluated once.
    const kelvo::CalibrationLine line(d);
    std::array<double, 256> celsius;
    std::array<double, 256> fahrenheit;
    for (int level = 0; level < 256; ++level) {
        celsius[size_t(level)] = line.celsiusAt(level);
        fahrenheit[size_t(level)] = kelvo::fahrenheitFromCelsius(celsius[size_t(level)]);
    }

    std::array<QColor, 256> colours;
    const uchar* rawPalette = tail;
    for (int k = 0; k < 256; ++k)
        colours[size_t(k)] = colourOf(le16(rawPalette + 2 * k));

    d.tempsC.resize(count);
    d.tempsF.resize(count);
    d.pixels.resize(count);
    double* tempsC = d.tempsC.data();
    double* tempsF = d.tempsF.data();
    QColor* pixels = d.pixels.data();
    for (int i = 0; i < count; ++i) {
        const uchar level = levels[i];
        tempsC[i] = celsius[level];
        tempsF[i] = fahrenheit[level];
        pixels[i] = colours[level]; // the stored palette, not the reversed one
    }

    // palette: entries in reverse order, bytes inside an entry unchanged; paletteColors: its
    // colours, so the colour of level 255 comes first.
    d.palette.resize(paletteLength);
    d.paletteColors.resize(256);
    for (int i = 0; i < 256; ++i) {
        // Entry 0 takes bytes 510 and 511, entry 255 takes bytes 0 and 1.
        d.palette[2 * i] = char(rawPalette[510 - 2 * i]);
        d.palette[2 * i + 1] = char(rawPalette[511 - 2 * i]);
        d.paletteColors[i] = colours[size_t(255 - i)];
    }

    if (paletteOffset)
        *paletteOffset = p;
    return true;
}
}
