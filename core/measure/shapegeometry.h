#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

#include "shaperecord.h"

// Where a shape lies on the picture, in picture pixels (column, row).
//   Dot        a is its pixel
//   Line       a and b are its two ends
//   Rectangle  a and b are two opposite corners, both included
//   Circle     a is the centre; every pixel whose distance from a is at most radius belongs to it
struct ShapeGeometry
{
    ShapeKind kind = ShapeKind::Dot;
    QPoint a;
    QPoint b;
    int radius = 0;

    static ShapeGeometry dot(QPoint pixel);
    static ShapeGeometry line(QPoint from, QPoint to);
    static ShapeGeometry rectangle(QPoint corner, QPoint opposite);
    static ShapeGeometry circle(QPoint centre, int radius);
    // Where a kept shape lies; the name is the shape's, not its geometry's.
    static ShapeGeometry of(const ShapeRecord& record);
    ShapeRecord record(const QString& name) const;

    // The smallest rectangle of pixels that holds the shape.
    QRect bounds() const;
    bool operator==(const ShapeGeometry& other) const;
    bool operator!=(const ShapeGeometry& other) const { return !(*this == other); }
};

namespace ShapeMath {
// The pixels of Bresenham's line from a to b, both ends included, in drawing order.
QVector<QPoint> bresenham(QPoint a, QPoint b);

// Every picture pixel the shape covers (pixels outside a picture of the given size left out).
QVector<QPoint> coveredPixels(const ShapeGeometry& shape, QSize picture);

// The radius a drag from the centre to edge gives: the distance, rounded to whole pixels.
int dragRadius(QPoint centre, QPoint edge);

// The shape a press at one pixel and a release at another make with a drawing tool, kept
// inside the picture (a circle's radius shrinks to fit). Nothing when the drag covers no
// area: a line or rectangle whose ends share a pixel, a rectangle whose corners share a row
// or a column, a circle of radius 0. A dot only needs the press.
std::optional<ShapeGeometry> fromDrag(ShapeKind kind, QPoint press, QPoint release, QSize picture);

// The shape moved by delta, the move shortened so that the whole shape stays inside.
ShapeGeometry movedBy(const ShapeGeometry& shape, QPoint delta, QSize picture);

// Whether every pixel of the shape lies inside the picture.
bool fitsInside(const ShapeGeometry& shape, QSize picture);

// Where a kept shape lies on a picture of that size; nothing for a kind this version does not
// know, a circle without a radius or a shape not wholly on the picture.
std::optional<ShapeGeometry> placed(const ShapeRecord& record, QSize picture);
}
