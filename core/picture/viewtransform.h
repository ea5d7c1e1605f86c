#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

// How the picture sits in a view: scaled to fit the area (or zoomed, then possibly larger than
// the area and seen through it), each view pixel showing the picture pixel under its centre
// (nearest neighbour). Picture coordinates are continuous here: pixel (x, y) covers
// [x, x + 1) x [y, y + 1). Drawing, the mouse and every measurement use this one mapping.
class ViewTransform
{
public:
    ViewTransform() = default;
    // Fitted: aspect ratio kept, centred.
    ViewTransform(QSize picture, const QRect& area);
    // Zoomed to zoom view pixels per picture pixel with the picture point centre in the middle
    // of the area; where the picture is larger than the area it is shifted so that no margin
    // shows, where it is smaller it is centred.
    static ViewTransform zoomed(QSize picture, const QRect& area, double zoom, QPointF centre);
    // The zoom at which the picture just fits the area.
    static double fitZoom(QSize picture, const QRect& area);

    bool isNull() const { return m_visible.isEmpty() || m_picture.isEmpty(); }
    QSize pictureSize() const { return m_picture; }
    // The view pixels the whole picture covers (may reach beyond the area when zoomed).
    QRect target() const { return m_target; }
    // The part of target() inside the area: what is drawn.
    QRect visible() const { return m_visible; }
    QRect area() const { return m_area; }
    // View pixels per picture pixel, across.
    double scale() const;
    // The picture point in the middle of the area.
    QPointF centre() const;

    // The picture pixel under the view pixel at pos; false when pos is outside the visible
    // picture.
    bool pixelAt(QPoint pos, QPoint* pixel) const;
    // The picture pixel nearest to pos among the visible ones, also for positions outside.
    QPoint clampedPixelAt(QPoint pos) const;
    // The continuous picture point at a view position.
    QPointF toPicture(QPointF viewPoint) const;

    QPointF toView(QPointF picturePoint) const;
    QPointF pixelCentre(QPoint pixel) const;
    // The view area of a block of pixels, both corners included.
    QRectF pixelArea(const QRect& pixels) const;

    // The visible part of the picture scaled to visible().size() by exactly the mapping of
    // pixelAt(), so what is drawn and what the mouse reports agree.
    QImage scaled(const QImage& picture) const;

private:
    // Source column of view column dx inside the target (dx in 0..target width - 1).
    int sourceX(int dx) const;
    int sourceY(int dy) const;

    QSize m_picture;
    QRect m_target;
    QRect m_area;
    QRect m_visible;
};
