/*
 * Turns levels into colours in two stages. Level and range are first converted to places from the
 * cold end, stretched over the palette and gathered in a table of 256 colours; the picture is then
 * painted by looking up each pixel in that table.
 */
#include "displayrange.h"

#include "thermalimagedata.h"

#include <algorithm>
#include <utility>

DisplayRange DisplayRange::normalized(int minV, int maxV)
{
    DisplayRange range { std::clamp(minV, 0, 255), std::clamp(maxV, 0, 255) };
    // For example 300 and -5 are clamped to 255 and 0, then swapped to 0 and 255.
    if (range.minV > range.maxV)
        std::swap(range.minV, range.maxV);
    return range;
}

namespace DisplayColours {
namespace {
int risingIndex(int level, const DisplayRange& range)
{
    // When both ends are equal, this test and the next cover every level, so the division below
    // never sees a span of 0.
    if (level <= range.minV)
        return 0;
    if (level >= range.maxV)
        return 255;
    // Here minV < level < maxV, so the span is at least 2; round to the nearest entry.
    const int span = range.maxV - range.minV;
    // Adding half the span rounds: in the range 100 to 200, level 150 gives (12750 + 50) / 100 =
    // 128.
    return ((level - range.minV) * 255 + span / 2) / span;
}
}

DisplayRange ranked(const DisplayRange& range, kelvo::LevelOrder order)
{
    // Ranking can reverse the two ends, so they are put in order again.
    return DisplayRange::normalized(order.rank(range.minV), order.rank(range.maxV));
}

int paletteIndex(int level, const DisplayRange& range, kelvo::LevelOrder order)
{
    return risingIndex(order.rank(level), ranked(range, order));
}

QVector<QRgb> levelColours(
    const QVector<QColor>& paletteColors, const DisplayRange& range, kelvo::LevelOrder order)
{
    QVector<QRgb> colours(256, qRgb(0, 0, 0));
    if (paletteColors.size() != 256)
        return colours;
    // Entry 0, the coldest, sits at the end of paletteColors, hence 255 minus the index.
    for (int level = 0; level < 256; ++level)
        colours[level] = paletteColors.at(255 - paletteIndex(level, range, order)).rgb();
    return colours;
}

QVector<QRgb> levelColours(
    const QVector<QRgb>& table, const DisplayRange& range, kelvo::LevelOrder order)
{
    QVector<QRgb> colours(256, qRgb(0, 0, 0));
    if (table.size() != 256)
        return colours;
    for (int level = 0; level < 256; ++level)
        colours[level] = table.at(paletteIndex(level, range, order));
    return colours;
}

QImage picture(const ThermalImageData& data, const DisplayRange& range)
{
    return picture(data, levelColours(data.paletteColors, range, kelvo::LevelOrder(data)));
}

QImage picture(const ThermalImageData& data, const QVector<QRgb>& colours)
{
    const int width = data.width;
    const int height = data.height;
    if (width <= 0 || height <= 0 || qint64(width) * height != data.levels.size()
        || colours.size() != 256)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    // Read as unsigned bytes, so that levels from 128 up do not become negative indexes.
    const auto* levels = reinterpret_cast<const uchar*>(data.levels.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* row = levels + qint64(y) * width;
        for (int x = 0; x < width; ++x)
            line[x] = colours[row[x]];
    }
    return image;
}
}
