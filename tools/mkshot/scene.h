#pragma once

#include "shotwriter.h"

#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

// A synthetic thermal scene: a temperature field in degrees Celsius over a 320 x 240 picture and
// what the camera would have stored with it.
struct Scene
{
    QString name;
    std::function<double(double x, double y)> celsius; // smooth field, noise is added later
    quint8 emissivity = 95;
    double noise = 0.15; // standard deviation of the sensor noise, degrees
};

// The demo card's scenes, in the order they are shot.
QVector<Scene> demoScenes();

// The temperatures of a scene with deterministic sensor noise.
QVector<double> renderField(const Scene& scene, quint32 seed, int width = 320, int height = 240);

// A shot of a temperature field as the camera stores it: the calibration spans the field's real
// minimum and maximum, the levels follow it, the centre, high and low values are read from it and
// the three marked points are its hottest pixel, its coldest pixel and its centre, stored in the
// model's own order.
ShotSpec shotOf(const QVector<double>& field, int width, int height, quint8 modelCode);
