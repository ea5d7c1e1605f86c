#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>

#include "emissivitycorrection.h"

struct ShotAnnotations;
struct ShotFacts;

// What Kelvo keeps for a shot (see AnnotationStore), for the shot's JSON file: the remark and
// each shape with its kind, name, place in picture pixels and its high, low and average
// temperature in both units, measured as the viewer measures them.
namespace AnnotationJson {
// The "annotations" object of a shot from what is kept for it. celsius and fahrenheit: the
// stored temperature of each level. Each shape is measured as the surface it carries, else as
// the shot's surface; camera is the camera's own.
QJsonObject build(const ShotAnnotations& kept, const ShotFacts& facts, const uchar* levels,
    const std::array<double, 256>& celsius, const std::array<double, 256>& fahrenheit,
    const kelvo::Surface& camera, const kelvo::Surface& shotSurface);
}
