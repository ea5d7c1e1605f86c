/*
 * Places a picture in a view area, fitted or zoomed, and converts between view and picture
 * coordinates. The fitting constructor and zoomed() set m_target, the rectangle of the whole
 * picture, and m_visible, its part inside the area; the conversions divide by their sizes and so
 * test isNull() first. sourceX() and sourceY() make no such test and rely on pixelAt() and
 * scaled() having done it.
 */
#include "viewtransform.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>

ViewTransform::ViewTransform(QSize picture, const QRect& area)
    : m_picture(picture)
    , m_area(area)
{
    // m_visible stays empty, so isNull() holds and the conversions return empty values.
    if (picture.isEmpty() || area.isEmpty())
        return;
    const double scale = fitZoom(picture, area);
    // At least one pixel remains: a 1000 x 1 picture in a 100 x 100 area would otherwise round to
    // height 0.
    const int width = std::clamp(int(std::lround(picture.width() * scale)), 1, area.width());
    const int height = std::clamp(int(std::lround(picture.height() * scale)), 1, area.height());
    m_target = QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2,
        width, height);
    m_visible = m_target;
}

double ViewTransform::fitZoom(QSize picture, const QRect& area)
{
    if (picture.isEmpty() || area.isEmpty())
        return 1.0;
    // The tighter direction decides: 320 x 240 in 800 x 480 allows 2.5 across and 2 down, so 2 is
    // used.
    return std::min(
        double(area.width()) / picture.width(), double(area.height()) / picture.height());
}

namespace {
// Where the picture starts along one axis: centred when it is shorter than the area, else
// with the centre point in the middle but never leaving a margin.
int placeAxis(int areaStart, int areaLength, int length, double centreInView)
{
    if (length <= areaLength)
        return areaStart + (areaLength - length) / 2;
    // With an area of 0 to 100, length 300 and centre 280, the start would be -230; the limit
    // raises it to -200, where the picture's end meets the area's.
    const int start = int(std::lround(areaStart + areaLength / 2.0 - centreInView));
    return std::clamp(start, areaStart + areaLength - length, areaStart);
}
}

ViewTransform ViewTransform::zoomed(QSize picture, const QRect& area, double zoom, QPointF centre)
{
    ViewTransform view;
    view.m_picture = picture;
    view.m_area = area;
    // Written as a negation so that a NaN zoom is refused too.
    if (picture.isEmpty() || area.isEmpty() || !(zoom > 0.0))
        return view;
    // Bounded so that no size overflows; far beyond any zoom a user can reach.
    const int width = int(std::clamp(std::lround(picture.width() * zoom), 1L, 1L << 24));
    const int height = int(std::clamp(std::lround(picture.height() * zoom), 1L, 1L << 24));
    // The ratios after rounding, not zoom itself, so that the centre point fits the size really
    // used.
    const double zx = double(width) / picture.width();
    const double zy = double(height) / picture.height();
    view.m_target = QRect(placeAxis(area.x(), area.width(), width, centre.x() * zx),
        placeAxis(area.y(), area.height(), height, centre.y() * zy), width, height);
    view.m_visible = view.m_target & area;
    return view;
}

double ViewTransform::scale() const
{
    return isNull() ? 0.0 : double(m_target.width()) / m_picture.width();
}

QPointF ViewTransform::centre() const
{
    if (isNull())
        return QPointF();
    return toPicture(QPointF(m_area.x() + m_area.width() / 2.0, m_area.y() + m_area.height() / 2.0));
}

QPointF ViewTransform::toPicture(QPointF viewPoint) const
{
    if (isNull())
        return QPointF();
    return QPointF((viewPoint.x() - m_target.x()) * m_picture.width() / m_target.width(),
        (viewPoint.y() - m_target.y()) * m_picture.height() / m_target.height());
}

// Doubling both sides keeps the half pixel in whole numbers: picture width 4, target width 8 and
// dx 3 give 28 / 16, column 1. The largest dx still stays below the picture width.
int ViewTransform::sourceX(int dx) const
{
    // The picture column under the centre dx + 0.5 of the view column.
    return int((qint64(2 * dx + 1) * m_picture.width()) / (2 * qint64(m_target.width())));
}

int ViewTransform::sourceY(int dy) const
{
    return int((qint64(2 * dy + 1) * m_picture.height()) / (2 * qint64(m_target.height())));
}

bool ViewTransform::pixelAt(QPoint pos, QPoint* pixel) const
{
    if (isNull() || !m_visible.contains(pos))
        return false;
    // A null pixel just asks whether pos is on the visible picture.
    if (pixel)
        *pixel = QPoint(sourceX(pos.x() - m_target.x()), sourceY(pos.y() - m_target.y()));
    return true;
}

QPoint ViewTransform::clampedPixelAt(QPoint pos) const
{
    if (isNull())
        return QPoint();
    // right() and bottom() of a QRect are its last pixels, so the limited point lies inside and
    // pixelAt() succeeds.
    const QPoint inside(std::clamp(pos.x(), m_visible.left(), m_visible.right()),
        std::clamp(pos.y(), m_visible.top(), m_visible.bottom()));
    QPoint pixel;
    pixelAt(inside, &pixel);
    return pixel;
}

QPointF ViewTransform::toView(QPointF picturePoint) const
{
    if (isNull())
        return QPointF();
    return QPointF(m_target.x() + picturePoint.x() * m_target.width() / m_picture.width(),
        m_target.y() + picturePoint.y() * m_target.height() / m_picture.height());
}

QPointF ViewTransform::pixelCentre(QPoint pixel) const
{
    return toView(QPointF(pixel) + QPointF(0.5, 0.5));
}

QRectF ViewTransform::pixelArea(const QRect& pixels) const
{
    // bottomRight() is the last pixel itself; adding one reaches its outer edge.
    return QRectF(toView(QPointF(pixels.topLeft())),
        toView(QPointF(pixels.bottomRight()) + QPointF(1.0, 1.0)));
}

QImage ViewTransform::scaled(const QImage& picture) const
{
    // The source indices are worked out for m_picture, so another size could lead outside the
    // rows.
    if (isNull() || picture.size() != m_picture)
        return QImage();
    const QImage source = picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const int width = m_visible.width();
    const int height = m_visible.height();
    // Above zero when a zoomed picture begins left of the area.
    const int left = m_visible.x() - m_target.x();
    const int top = m_visible.y() - m_target.y();
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    // The column mapping is the same for every row, so it is worked out once.
    QVector<int> columns(width);
    for (int dx = 0; dx < width; ++dx)
        columns[dx] = sourceX(left + dx);
    // Matches no source row, so the first row is always sampled and never copied from row -1.
    int previousRow = -1;
    for (int dy = 0; dy < height; ++dy) {
        const int sy = sourceY(top + dy);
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
