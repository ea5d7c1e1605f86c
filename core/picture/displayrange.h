#pragma once

#include "levelorder.h"

#include <QColor>
#include <QImage>
#include <QVector>

struct ThermalImageData;

// The display range in levels: a level at or below minV takes the first entry of the stored
// palette, one at or above maxV the last, and the levels between are stretched linearly over
// the whole palette (the other way round on an inverted shot, see kelvo::LevelOrder).
struct DisplayRange
{
    int minV = 0;
    int maxV = 255;

    // Both ends clamped into 0..255 and put in order.
    static DisplayRange normalized(int minV, int maxV);
    bool isFull() const { return minV == 0 && maxV == 255; }
    bool operator==(const DisplayRange& other) const
    {
        return minV == other.minV && maxV == other.maxV;
    }
    bool operator!=(const DisplayRange& other) const { return !(*this == other); }
};

namespace DisplayColours {
// The palette entry (0..255, the coldest first) that a level takes under the range, by the
// temperature it stands for: on an inverted shot the low levels take the hot entries.
int paletteIndex(int level, const DisplayRange& range, kelvo::LevelOrder order);
// The range as places from the cold end (LevelOrder::rank of both ends, in order); the same map
// turns it back.
DisplayRange ranked(const DisplayRange& range, kelvo::LevelOrder order);

// Colour of every level under the range. paletteColors lists level 255 first (the reversed
// stored palette), so stored entry k is paletteColors[255 - k]. Black when the palette is not
// 256 colours long.
QVector<QRgb> levelColours(
    const QVector<QColor>& paletteColors, const DisplayRange& range, kelvo::LevelOrder order);
// The same through any palette table (entry k for palette index k, 256 entries; black
// otherwise).
QVector<QRgb> levelColours(
    const QVector<QRgb>& table, const DisplayRange& range, kelvo::LevelOrder order);

// The shot's picture in colours, width x height, one pixel per level, in the order of its
// calibration. A null image when the record's levels do not fill width x height.
QImage picture(const ThermalImageData& data, const DisplayRange& range);
// The same with the colour of each level given (256 entries).
QImage picture(const ThermalImageData& data, const QVector<QRgb>& levelColours);
}
