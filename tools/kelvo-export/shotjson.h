#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QJsonObject>
#include <QString>

struct ThermalImageData;

// The JSON file of one decoded shot: its facts as the camera stored them, the temperatures in
// both units and the statistics of the temperature matrix. Numbers that are not finite are
// written as null, which JSON readers understand.
namespace ShotJson {
// The camera's model name for a model code; empty for a code the camera does not use.
QString modelName(int modelCode);

// name: the shot's path below the folder it was found in ("DCIM/100/IR_0001.bmp").
QJsonObject build(const ThermalImageData& data, const QFileInfo& file, const QString& name);
QByteArray text(const QJsonObject& object);
}
