/*
 * Converts between view pixels and picture pixels for a picture fitted into an area, and draws the
 * scaled picture. The constructor fixes m_target, and the conversions work from it and m_picture.
 * sourceX and sourceY serve both pixelAt and scaled, while toView goes the other way in continuous
 * coordinates.
 */
#include "viewtransform.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>

ViewTransform::ViewTransform(QSize picture, const QRect& area)
    : m_picture(picture)
{
    // m_target stays empty, which is what isNull() tests.
    if (picture.isEmpty() || area.isEmpty())
        return;
    // The tighter direction decides: 320 x 240 in an area of 800 x 480 gives min(2.5, 2.0) = 2.0,
    // so a target of 640 x 480 with 80 free columns on each side.
    const double scale = std::min(
        double(area.width()) / picture.width(), double(area.height()) / picture.height());
    // A very flat picture could round to zero height: 1000 x 1 in 100 x 100 gives 0.1, which is
    // raised to 1.
    const int width = std::clamp(int(std::lround(picture.width() * scale)), 1, area.width());
    const int height = std::clamp(int(std::lround(picture.height() * scale)), 1, area.height());
    m_target = QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2,
        width, height);
}

double ViewTransform::scale() const
{
    return isNull() ? 0.0 : double(m_target.width()) / m_picture.width();
}

int ViewTransform::sourceX(int dx) const
{
    // The picture column under the centre dx + 0.5 of the view column.
    return int((qint64(2 * dx + 1) * m_picture.width()) / (2 * qint64(m_target.width())));
}

int ViewTransform::sourceY(int dy) const
{
    // Whole-number form of (dy + 0.5) * picture height / target height, widened to 64 bits for the
    // product. With 4 rows shown on 8, dy = 3 gives 7 * 4 / 16 = 1, and the last, dy = 7, gives 60
    // / 16 = 3, still inside the picture.
    return int((qint64(2 * dy + 1) * m_picture.height()) / (2 * qint64(m_target.height())));
}

bool ViewTransform::pixelAt(QPoint pos, QPoint* pixel) const
{
    if (isNull() || !m_target.contains(pos))
        return false;
    // Callers that only need the hit test may pass null.
    if (pixel)
        *pixel = QPoint(sourceX(pos.x() - m_target.x()), sourceY(pos.y() - m_target.y()));
    return true;
}

QPoint ViewTransform::clampedPixelAt(QPoint pos) const
{
    if (isNull())
        return QPoint();
    // right() and bottom() of a QRect are the last pixels inside it, so pixelAt succeeds for the
    // clamped position.
    const QPoint inside(std::clamp(pos.x(), m_target.left(), m_target.right()),
        std::clamp(pos.y(), m_target.top(), m_target.bottom()));
    QPoint pixel;
    pixelAt(inside, &pixel);
    return pixel;
}

QPointF ViewTransform::toView(QPointF picturePoint) const
{
    if (isNull())
        return QPointF();
    // Each axis uses its own ratio, since width and height were rounded separately.
    return QPointF(m_target.x() + picturePoint.x() * m_target.width() / m_picture.width(),
        m_target.y() + picturePoint.y() * m_target.height() / m_picture.height());
}

QPointF ViewTransform::pixelCentre(QPoint pixel) const
{
    return toView(QPointF(pixel) + QPointF(0.5, 0.5));
}

QRectF ViewTransform::pixelArea(const QRect& pixels) const
{
    // bottomRight() is the last pixel itself; adding 1 reaches its far edge, so a single pixel at
    // x = 3 spans 3 to 4.
    return QRectF(toView(QPointF(pixels.topLeft())),
        toView(QPointF(pixels.bottomRight()) + QPointF(1.0, 1.0)));
}

QImage ViewTransform::scaled(const QImage& picture) const
{
    if (isNull() || picture.size() != m_picture)
        return QImage();
    // The loops below read each row as QRgb values, which needs 32 bits per pixel.
    const QImage source = picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const int width = m_target.width();
    const int height = m_target.height();
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    // The column mapping is the same for each row, so it is worked out once.
    QVector<int> columns(width);
    for (int dx = 0; dx < width; ++dx)
        columns[dx] = sourceX(dx);
    // No source row is -1, so the first row is always built and the copy never reads a row above
    // the image.
    int previousRow = -1;
    for (int dy = 0; dy < height; ++dy) {
        const int sy = sourceY(dy);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(dy));
        if (sy == previousRow) {
            // Enlarged pictures repeat whole rows: copy the one just made.
            std::memcpy(out, result.constScanLine(dy - 1), size_t(width) * sizeof(QRgb));
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int dx = 0; dx < width; ++dx)
            out[dx] = in[columns[dx]];
        previousRow = sy;
    }
    return result;
}
