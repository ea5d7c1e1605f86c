#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include "viewtransform.h"

// The viewer's zoom and pan: either "fit" (the whole picture in the area) or a zoom in view
// pixels per picture pixel with the picture point shown in the middle of the area. Kept as a
// picture point, the place survives resizes of the view.
class ZoomState
{
public:
    static constexpr double step = 1.25;
    static constexpr double maxZoom = 32.0;
    // From this zoom on, the pixel grid can be shown.
    static constexpr double gridZoom = 8.0;

    bool isFit() const { return m_fit; }
    ViewTransform transform(QSize picture, const QRect& area) const;
    // View pixels per picture pixel now.
    double zoom(QSize picture, const QRect& area) const;

    void fit();
    // A zoom of exactly zoom (clamped to maxZoom) keeping the picture point under anchor (view
    // coordinates) where it is.
    void zoomTo(double zoom, QSize picture, const QRect& area, QPointF anchor);
    // steps times step in (positive) or out (negative) about anchor. Zooming in starts from
    // the fitted zoom; zooming out stops at "fit" (or where it is, below fit).
    void zoomBy(int steps, QSize picture, const QRect& area, QPointF anchor);
    // Moves the picture with the mouse: delta in view pixels.
    void panBy(QPointF delta, QSize picture, const QRect& area);
    // Puts the picture point under anchor (view coordinates), as far as the edges allow.
    void placeAt(QPointF point, QPointF anchor, QSize picture, const QRect& area);
    // Shows the picture point centre in the middle of the area (as far as the edges allow).
    void centreOn(QPointF centre, QSize picture, const QRect& area);

private:
    // Keeps the stored centre where the transform can really put it.
    void settle(QSize picture, const QRect& area);

    bool m_fit = true;
    double m_zoom = 1.0;
    QPointF m_centre;
};
