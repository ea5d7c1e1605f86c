/*
 * Keeps the choice between fit and a free zoom, and builds a ViewTransform from it for the picture
 * and area passed in. m_zoom and m_centre count only while m_fit is false. Zooming and panning
 * store a wanted centre, then settle() replaces it with the one the transform reports.
 */
#include "zoomstate.h"

#include <algorithm>
#include <cmath>

ViewTransform ZoomState::transform(QSize picture, const QRect& area) const
{
    if (m_fit)
        return ViewTransform(picture, area);
    return ViewTransform::zoomed(picture, area, m_zoom, m_centre);
}

double ZoomState::zoom(QSize picture, const QRect& area) const
{
    return m_fit ? transform(picture, area).scale() : m_zoom;
}

void ZoomState::fit()
{
    m_fit = true;
}

void ZoomState::zoomTo(double zoom, QSize picture, const QRect& area, QPointF anchor)
{
    const ViewTransform before = transform(picture, area);
    // Written as a negation so that NaN is refused too.
    if (before.isNull() || !(zoom > 0.0))
        return;
    // Has to be read through the old transform, before m_fit and m_zoom change.
    const QPointF point = before.toPicture(anchor);
    m_fit = false;
    m_zoom = std::min(zoom, maxZoom);
    placeAt(point, anchor, picture, area);
}

void ZoomState::placeAt(QPointF point, QPointF anchor, QSize picture, const QRect& area)
{
    if (m_fit)
        return;
    const QPointF middle(area.x() + area.width() / 2.0, area.y() + area.height() / 2.0);
    // With the anchor 100 view pixels right of the middle at zoom 4, the centre lies 25 picture
    // pixels left of point.
    m_centre = point - (anchor - middle) / m_zoom;
    settle(picture, area);
}

void ZoomState::zoomBy(int steps, QSize picture, const QRect& area, QPointF anchor)
{
    if (steps == 0)
        return;
    const double fitted = ViewTransform::fitZoom(picture, area);
    const double now = zoom(picture, area);
    const double wanted = now * std::pow(step, steps);
    // The tiny tolerance lets steps in and back out land on fit despite rounding.
    if (steps < 0 && wanted <= fitted * (1.0 + 1e-9)) {
        // Out past "fit" ends at fit; a zoom already below fit stays.
        if (now >= fitted * (1.0 - 1e-9))
            fit();
        return;
    }
    zoomTo(wanted, picture, area, anchor);
}

void ZoomState::panBy(QPointF delta, QSize picture, const QRect& area)
{
    if (m_fit)
        return;
    // Dragging right by 8 at zoom 4 moves the centre 2 picture pixels left, so the picture follows
    // the mouse.
    m_centre -= delta / m_zoom;
    settle(picture, area);
}

void ZoomState::centreOn(QPointF centre, QSize picture, const QRect& area)
{
    if (m_fit)
        return;
    m_centre = centre;
    settle(picture, area);
}

void ZoomState::settle(QSize picture, const QRect& area)
{
    const ViewTransform view = transform(picture, area);
    // Without this, pans past an edge would add up and have to be undone before the picture moved
    // again.
    if (!view.isNull())
        m_centre = view.centre();
}
