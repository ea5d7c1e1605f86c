#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>

struct ShotFacts;

// What Kelvo keeps for a shot (see AnnotationStore), for the shot's JSON file: the remark and
// each shape with its kind, name, place in picture pixels and its high, low and average
// temperature in both units, measured as the viewer measures them.
namespace AnnotationJson {
// The "annotations" object of the shot whose file holds fileBytes; empty when nothing readable
// is kept for it.
QJsonObject build(const QByteArray& fileBytes, const ShotFacts& facts, const uchar* levels,
    const std::array<double, 256>& celsius, const std::array<double, 256>& fahrenheit,
    const QString& annotationFolder);
}
