#pragma once

#include <QPoint>
#include <QString>

// The four measurement shapes, numbered like the drawing tools that make them.
enum class ShapeKind {
    Dot = 1,
    Line = 2,
    Rectangle = 3,
    Circle = 4,
};

// One measurement shape as a plain value, in the one form the program keeps it in a file, hands
// it to the viewer and back and puts it in a report. Places are picture pixels (column, row):
//   Dot        a is its pixel
//   Line       a and b are its two ends
//   Rectangle  a and b are two opposite corners, both included
//   Circle     a is the centre; radius its radius
struct ShapeRecord
{
    ShapeKind kind = ShapeKind::Dot;
    QPoint a;
    QPoint b;
    int radius = 0;
    QString name;

    bool operator==(const ShapeRecord& other) const
    {
        return kind == other.kind && a == other.a && b == other.b && radius == other.radius
            && name == other.name;
    }
    bool operator!=(const ShapeRecord& other) const { return !(*this == other); }
};
