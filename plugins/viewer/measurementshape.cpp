/*
 * Builds the shape object whose class matches a geometry's kind and tells listeners when its name
 * changes. The name is kept as a dynamic property, so a plain setProperty call from outside
 * reaches event(), which turns it into nameChanged.
 */
#include "measurementshape.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QVariant>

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
    // Reached only when kind holds a value outside the four cases; callers then get no object.
    return nullptr;
}

MeasurementShape::MeasurementShape(const ShapeGeometry& geometry, QObject* parent)
    : QObject(parent)
    , m_geometry(geometry)
{
}

QString MeasurementShape::name() const
{
    // Gives an empty string until the property is set.
    return property("name").toString();
}

bool MeasurementShape::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "name") {
        emit nameChanged();
    }
    // The base class still gets the event, so the usual QObject handling goes on.
    return QObject::event(event);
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
