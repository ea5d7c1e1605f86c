#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

// How the picture sits in a view: scaled to fit the area, aspect ratio kept, centred, each view
// pixel showing the picture pixel under its centre (nearest neighbour). Picture coordinates
// are continuous here: pixel (x, y) covers [x, x + 1) x [y, y + 1).
class ViewTransform
{
public:
    ViewTransform() = default;
    ViewTransform(QSize picture, const QRect& area);

    bool isNull() const { return m_target.isEmpty() || m_picture.isEmpty(); }
    QSize pictureSize() const { return m_picture; }
    // The view pixels the picture fills.
    QRect target() const { return m_target; }
    // View pixels per picture pixel, across.
    double scale() const;

    // The picture pixel under the view pixel at pos; false when pos is outside the picture.
    bool pixelAt(QPoint pos, QPoint* pixel) const;
    // The picture pixel nearest to pos, also for positions outside the picture.
    QPoint clampedPixelAt(QPoint pos) const;

    QPointF toView(QPointF picturePoint) const;
    QPointF pixelCentre(QPoint pixel) const;
    // The view area of a block of pixels, both corners included.
    QRectF pixelArea(const QRect& pixels) const;

    // The picture scaled to target().size() by exactly the mapping of pixelAt(), so what is
    // drawn and what the mouse reports agree.
    QImage scaled(const QImage& picture) const;

private:
    // Source column of view column dx inside the target (dx in 0..target width - 1).
    int sourceX(int dx) const;
    int sourceY(int dy) const;

    QSize m_picture;
    QRect m_target;
};
