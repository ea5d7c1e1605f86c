/*
 * Builds the shape object that matches a geometry's kind and keeps its name. create() is the
 * factory; the four subclasses add no behaviour and differ only in their class, which is what
 * tells the kinds apart at run time.
 */
#include "measurementshape.h"

MeasurementShape* MeasurementShape::create(const ShapeGeometry& geometry, QObject* parent)
{
    switch (geometry.kind) {
    case ShapeKind::Dot:
        return new Dot(geometry, parent);
    case ShapeKind::Line:
        return new Line(geometry, parent);
    case ShapeKind::Rectangle:
        return new Rectangle(geometry, parent);
    case ShapeKind::Circle:
        return new Circle(geometry, parent);
    }
    // Reached only for a value outside the listed kinds; callers get null then.
    return nullptr;
}

MeasurementShape::MeasurementShape(const ShapeGeometry& geometry, QObject* parent)
    : QObject(parent)
    , m_geometry(geometry)
{
}

void MeasurementShape::setName(const QString& name)
{
    m_name = name;
    // Emitted even when the name is unchanged.
    emit nameChanged();
}

Dot::Dot(const ShapeGeometry& geometry, QObject* parent)
    : MeasurementShape(geometry, parent)
{
}

Line::Line(const ShapeGeometry& geometry, QObject* parent)
    : MeasurementShape(geometry, parent)
{
}

Rectangle::Rectangle(const ShapeGeometry& geometry, QObject* parent)
    : MeasurementShape(geometry, parent)
{
}

Circle::Circle(const ShapeGeometry& geometry, QObject* parent)
    : MeasurementShape(geometry, parent)
{
}
