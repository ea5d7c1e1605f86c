#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include "viewtransform.h"

class QPainter;

// Marks of single pixels over the picture: the picture's hottest and coldest pixel, a shape's
// hottest pixel, the place a profile plot points at.
namespace MarkPainter {
enum class Kind {
    Hottest, // red triangle pointing up
    Coldest, // blue triangle pointing down
    ShapeHottest, // a small cross in the shape colour
    ProfilePoint, // a ring
};

// The mark on the pixel's centre, with text (a temperature) on a tag beside it when not empty.
void paint(QPainter& painter, const ViewTransform& view, QPoint pixel, Kind kind,
    const QString& text, const QColor& shapeColour = Qt::red);
}
