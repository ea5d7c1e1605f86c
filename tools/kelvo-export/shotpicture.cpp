/*
 * Turns a flat list of colours into a 32-bit image: each source row fills one scan line, which is
 * then copied for the rest of its block.
 */
#include "shotpicture.h"

#include <cstring>

namespace ShotPicture {
QImage build(const QVector<QColor>& pixels, int width, int height, int scale)
{
    // Multiplied in 64 bits, so a large width and height cannot overflow before the comparison
    // with the colour count.
    if (width <= 0 || height <= 0 || scale < 1 || qint64(width) * height != pixels.size())
        return QImage();
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y * scale));
        const QColor* source = pixels.constData() + qint64(y) * width;
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = source[x].rgb();
            for (int k = 0; k < scale; ++k)
                line[x * scale + k] = rgb;
        }
        // The other lines of the block repeat the first.
        for (int k = 1; k < scale; ++k)
            std::memcpy(image.scanLine(y * scale + k), line, size_t(image.bytesPerLine()));
    }
    return image;
}
}
