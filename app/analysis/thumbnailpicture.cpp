#include "thumbnailpicture.h"

#include "shotview.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QVector>

#include <algorithm>
#include <vector>

namespace ThumbnailPicture {
bool read(const QString& path, QImage* picture)
{
    QByteArray bitmap;
    QString reason;
    if (ShotParts::readPicture(QFile::encodeName(path), &bitmap, &reason)) {
        QBuffer buffer(&bitmap);
        QImageReader reader(&buffer, "bmp");
        if (buffer.open(QIODevice::ReadOnly) && reader.read(picture))
            return true;
    }
    *picture = QImage();
    return false;
}

QImage scaled(const QImage& picture, const QSize& box)
{
    if (picture.isNull() || box.isEmpty())
        return QImage();
    const QSize size = picture.size().scaled(box, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return QImage();
    if (picture.format() != QImage::Format_Indexed8) {
        const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return scaled.convertToFormat(
            scaled.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }

    // The camera's bitmaps have 8-bit colour indexes. An opaque picture stays indexed: the
    // nearest source pixel of each target pixel is copied as it is, a quarter of the memory of
    // 32-bit pixels for the thousands of thumbnails a card has, drawn exactly as converted ones.
    // With alpha in its table, each index is looked up at once, scaling and converting in one
    // step.
    const QVector<QRgb> table = picture.colorTable();
    const bool alpha = std::any_of(
        table.cbegin(), table.cend(), [](QRgb colour) { return qAlpha(colour) != 255; });
    QRgb colours[256];
    QVector<QRgb> opaqueTable(256);
    for (int i = 0; i < 256; ++i) {
        // An index past the table shows black, as QImage's own conversion does.
        const QRgb colour = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        colours[i] = alpha ? qPremultiply(colour) : (colour | 0xff000000u);
        opaqueTable[i] = colours[i];
    }
    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    QImage result(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_Indexed8);
    if (result.isNull())
        return QImage();
    // Pixel centres: target pixel x takes source pixel floor((x + 0.5) * sw / tw).
    const auto nearest = [](int target, int sourceCount, int targetCount) {
        const qint64 source = (2 * qint64(target) + 1) * sourceCount / (2 * qint64(targetCount));
        return int(qMin<qint64>(source, sourceCount - 1));
    };
    std::vector<int> columns(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = nearest(x, sourceWidth, size.width());
    if (!alpha) {
        result.setColorTable(opaqueTable);
        for (int y = 0; y < size.height(); ++y) {
            const uchar* source = picture.constScanLine(nearest(y, sourceHeight, size.height()));
            uchar* target = result.scanLine(y);
            for (int x = 0; x < size.width(); ++x)
                target[x] = source[columns[size_t(x)]];
        }
        return result;
    }
    for (int y = 0; y < size.height(); ++y) {
        const uchar* source = picture.constScanLine(nearest(y, sourceHeight, size.height()));
        QRgb* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            target[x] = colours[source[columns[size_t(x)]]];
    }
    return result;
}
}
