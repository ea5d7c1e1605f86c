#pragma once

#include <QImage>

#include <array>

namespace ShotPicture {
// The picture of width x height levels in picture order, each level shown in its colour
// (0xAARRGGBB) and each pixel enlarged to a block of scale x scale (nearest neighbour, so every
// colour stays exact). image is reused when it already has the size. False when the picture
// cannot be made (too large).
bool build(const std::array<quint32, 256>& colours, const uchar* levels, int width, int height,
    int scale, QImage* image);
}
