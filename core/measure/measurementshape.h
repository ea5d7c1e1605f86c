#pragma once

#include <QObject>
#include <QString>

#include "imeasurementshape.h"
#include "selparam.h"
#include "shapegeometry.h"

// One measurement shape of the viewer: where it lies on the picture, its name and its
// statistics. The program names shapes through IMeasurementShape and tells their kind by class
// name, so each kind is a class of its own: Dot, Line, Rectangle, Circle.
class MeasurementShape : public QObject, public IMeasurementShape
{
    Q_OBJECT
    Q_INTERFACES(IMeasurementShape)
public:
    // A new shape of the class that matches the geometry's kind.
    static MeasurementShape* create(const ShapeGeometry& geometry, QObject* parent = nullptr);

    const ShapeGeometry& geometry() const { return m_geometry; }
    void setGeometry(const ShapeGeometry& geometry) { m_geometry = geometry; }

    SelParam* param() { return &m_param; }
    const SelParam& stats() const { return m_param; }
    void setStats(const SelParam& param) { m_param = param; }

    QString name() const { return m_name; }
    void setName(const QString& name) override;
    ShapeRecord record() override { return m_geometry.record(m_name); }

signals:
    void nameChanged();

protected:
    MeasurementShape(const ShapeGeometry& geometry, QObject* parent);

private:
    ShapeGeometry m_geometry;
    QString m_name;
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
