/*
 * Paints levels into an RGB32 image through a table of 256 colours, converting each source row
 * once and copying the finished line for the rest of its block. The image's memory is kept while
 * size and format match.
 */
#include "shotpicture.h"

#include <cstring>

namespace ShotPicture {
bool build(const std::array<quint32, 256>& colours, const uchar* levels, int width, int height,
    int scale, QImage* image)
{
    if (width <= 0 || height <= 0 || scale < 1)
        return false;
    const QSize size(width * scale, height * scale);
    if (image->size() != size || image->format() != QImage::Format_RGB32)
        *image = QImage(size, QImage::Format_RGB32);
    // QImage signals a failed allocation by being null.
    if (image->isNull())
        return false;
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image->scanLine(y * scale));
        const uchar* source = levels + qint64(y) * width;
        if (scale == 1) {
            for (int x = 0; x < width; ++x)
                line[x] = colours[source[x]];
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = colours[source[x]];
            for (int k = 0; k < scale; ++k)
                line[x * scale + k] = rgb;
        }
        // The other lines of the block repeat the first.
        for (int k = 1; k < scale; ++k)
            std::memcpy(image->scanLine(y * scale + k), line, size_t(image->bytesPerLine()));
    }
    return true;
}
}
