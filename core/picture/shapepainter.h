#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

#include "shapegeometry.h"
#include "viewtransform.h"

class QPainter;

// Drawing of measurement shapes over the picture, in view coordinates.
namespace ShapePainter {
enum class Look {
    Normal,
    Selected, // thicker, with handles
    Preview, // dashed: the shape a drag is making
};

// Radius of a dot's ring: a little more than half a picture pixel, at least a few view pixels.
double dotRadius(const ViewTransform& view);

// The shape in colour over a thin contrasting halo, anti-aliased, so it reads on any palette.
void paintShape(QPainter& painter, const ShapeGeometry& shape, const ViewTransform& view,
    const QColor& colour, Look look);

// Where the shape's name label goes: beside the shape, kept inside the picture.
QRectF labelRect(const ShapeGeometry& shape, const QString& text, const ViewTransform& view);

// The name beside the shape on a small dark tag.
void paintLabel(QPainter& painter, const ShapeGeometry& shape, const QString& text,
    const ViewTransform& view, const QColor& colour);

// The colour of the halo and tag that set off a shape of this colour.
QColor contrastFor(const QColor& colour);
}

namespace ShapeHit {
// The shape the user means by a click at pos (view coordinates): the one whose outline is
// nearest within tolerance view pixels, later shapes winning ties; else the smallest
// rectangle or circle whose inside holds pos. -1 for none.
int pick(const QVector<ShapeGeometry>& shapes, const ViewTransform& view, QPointF pos,
    double tolerance = 6.0);
}
