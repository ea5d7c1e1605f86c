#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <bitset>

namespace kelvo {
struct Surface;
}

struct ShotFacts;

// The JSON file of one shot: its facts as the camera stored them, the readings in both units
// and the statistics of the temperature matrix. Numbers that are not finite are written as
// null, which JSON readers understand.
namespace ShotJson {
// The camera's model name for a model code; empty for a code the camera does not use.
QString modelName(int modelCode);

// The facts of one shot's file besides its content.
struct FileFacts
{
    QString name; // the shot's path below the folder it was found in ("DCIM/100/IR_0001.bmp")
    qint64 createdMSecs = 0; // the shot's time (kelvo::shotDate); see ShotView
    bool dated = false;
};

// levels: the shot's levels in picture order; celsius and fahrenheit: the temperature of
// each level. With noTemperature, its levels are left out of the statistics and counted as
// "noTemperaturePixels".
QJsonObject build(const ShotFacts& facts, const uchar* levels,
    const std::array<double, 256>& celsius, const std::array<double, 256>& fahrenheit,
    const FileFacts& file, const std::bitset<256>* noTemperature = nullptr);
// The surface a shot was read as and the camera's, in both units.
QJsonObject correction(const kelvo::Surface& camera, const kelvo::Surface& surface);
// A temperature in degrees Celsius in both units.
QJsonObject temperature(double celsius);
QByteArray text(const QJsonObject& object);
}
