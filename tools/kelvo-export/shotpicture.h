#pragma once

#include <QColor>
#include <QImage>
#include <QVector>

namespace ShotPicture {
// The picture of width x height colours in picture order, each pixel enlarged to a block of
// scale x scale (nearest neighbour, so every value stays exact). A null image when the
// colours do not fill the picture.
QImage build(const QVector<QColor>& pixels, int width, int height, int scale = 1);
}
