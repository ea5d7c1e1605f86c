#pragma once

#include <QObject>
#include <QString>

#include "iimageviewer.h"
#include "shapegeometry.h"

// One measurement shape of the viewer: where it lies on the picture and its statistics. The
// program names shapes by the dynamic property "name" and tells their kind by class name, so
// each kind is a class of its own: Dot, Line, Rectangle, Circle.
class MeasurementShape : public QObject
{
    Q_OBJECT
public:
    // A new shape of the class that matches the geometry's kind.
    static MeasurementShape* create(const ShapeGeometry& geometry, QObject* parent = nullptr);

    const ShapeGeometry& geometry() const { return m_geometry; }
    void setGeometry(const ShapeGeometry& geometry) { m_geometry = geometry; }

    SelParam* param() { return &m_param; }
    const SelParam& stats() const { return m_param; }
    void setStats(const SelParam& param) { m_param = param; }

    QString name() const;

signals:
    // The "name" property was set or changed.
    void nameChanged();

protected:
    MeasurementShape(const ShapeGeometry& geometry, QObject* parent);
    bool event(QEvent* event) override;

private:
    ShapeGeometry m_geometry;
    SelParam m_param;
};

class Dot : public MeasurementShape
{
    Q_OBJECT
public:
    explicit Dot(const ShapeGeometry& geometry, QObject* parent = nullptr);
};

class Line : public MeasurementShape
{
    Q_OBJECT
public:
    explicit Line(const ShapeGeometry& geometry, QObject* parent = nullptr);
};

class Rectangle : public MeasurementShape
{
    Q_OBJECT
public:
    explicit Rectangle(const ShapeGeometry& geometry, QObject* parent = nullptr);
};

class Circle : public MeasurementShape
{
    Q_OBJECT
public:
    explicit Circle(const ShapeGeometry& geometry, QObject* parent = nullptr);
};
