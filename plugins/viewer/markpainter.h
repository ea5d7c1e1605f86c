#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include "viewtransform.h"

class QPainter;

// Marks over the picture: the picture's hottest and coldest pixel, a shape's hottest pixel, the
// place a profile plot points at, and the isotherm's legend.
namespace MarkPainter {
enum class Kind {
    Hottest, // red triangle pointing up
    Coldest, // blue triangle pointing down
    ShapeHottest, // a small cross in the shape colour
    ProfilePoint, // a ring
};

// Where a mark stands: on the pixel's centre, or half its width to one side, so two marks of
// one pixel both show.
enum class Side { Centre, Left, Right };

// The mark on the pixel's centre, with text (a temperature) on a tag beside it when not empty.
void paint(QPainter& painter, const ViewTransform& view, QPoint pixel, Kind kind,
    const QString& text, const QColor& shapeColour = Qt::red, Side side = Side::Centre);

// A swatch of colour and text on a dark tag in the visible picture's top left corner: the
// isotherm's legend. Nothing for an empty text.
void paintLegend(
    QPainter& painter, const ViewTransform& view, const QString& text, const QColor& colour);
}
