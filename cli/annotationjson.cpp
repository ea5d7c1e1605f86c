/*
 * Turns the annotations kept for a shot into a JSON object with the remark and an array of shapes.
 * The two temperature tables are first spread over the picture, one value per pixel. Each shape is
 * then measured in one of two ways: straight over those pixels when its surface needs no
 * correction, or from a census of its levels when it does. Both ways insert the same "pixels",
 * "celsius" and "fahrenheit" keys, so a reader of the JSON finds one layout.
 */
#include "annotationjson.h"

#include "annotationstore.h"
#include "shapegeometry.h"
#include "shapestats.h"
#include "shotjson.h"
#include "shotview.h"
#include "temperatureunit.h"

#include <QJsonArray>

#include <cmath>

namespace {

// JSON has no form for NaN or infinity, so such a value is written as null.
QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonObject statistics(const SelParam& stats)
{
    return { { "high", number(stats.high) }, { "low", number(stats.low) },
        { "average", number(stats.average) } };
}

} // namespace

namespace AnnotationJson {

QJsonObject build(const ShotAnnotations& kept, const ShotFacts& facts, const uchar* levels,
    const std::array<double, 256>& celsius, const std::array<double, 256>& fahrenheit,
    const kelvo::Surface& camera, const kelvo::Surface& shotSurface)
{
    // The temperature of every pixel, as the viewer measures shapes over them.
    const int count = facts.pixelCount();
    QVector<double> tempsC(count);
    QVector<double> tempsF(count);
    for (int i = 0; i < count; ++i) {
        // A level is one byte, so it cannot index past the 256 entries; levels must hold at least
        // count bytes.
        tempsC[i] = celsius[levels[i]];
        tempsF[i] = fahrenheit[levels[i]];
    }
    const QSize picture(facts.width, facts.height);
    // Wraps the levels without copying them, so the caller's buffer must stay alive and unchanged
    // while this is used.
    const QByteArray levelBytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(levels), count);
    QJsonArray shapes;
    for (int i = 0; i < kept.shapes.size(); ++i) {
        const ShapeRecord& stored = kept.shapes.at(i);
        // As the annotation file holds it, with the statistics beside.
        QJsonObject shape = ShotAnnotations::shapeJson(stored);
        const std::optional<kelvo::Surface> own = kept.shapeSurface(i);
        const kelvo::Surface surface = own ? *own : shotSurface;
        const ShapeGeometry geometry = ShapeGeometry::of(stored);
        const kelvo::EmissivityCorrection correction(camera, surface);
        if (correction.isIdentity()) {
            const SelParam inCelsius = ShapeStats::measure(geometry, tempsC, picture);
            const SelParam inFahrenheit = ShapeStats::measure(geometry, tempsF, picture);
            shape.insert("pixels", inCelsius.pixelCount);
            shape.insert("celsius", statistics(inCelsius));
            shape.insert("fahrenheit", statistics(inFahrenheit));
        } else {
            const PictureAnalysis::LevelCensus census = PictureAnalysis::census(
                levelBytes, facts.width, ShapeMath::coveredPixels(geometry, picture));
            int leftOut = 0;
            // Both units start from the Celsius table, since the correction converts to the unit
            // itself; the pixels left out are counted in this call alone.
            const SelParam inCelsius = ShapeStats::measure(
                census, correction.fromCelsius(celsius, kelvo::Celsius), &leftOut);
            const SelParam inFahrenheit = ShapeStats::measure(
                census, correction.fromCelsius(celsius, kelvo::Fahrenheit), nullptr);
            // The whole census, so it includes the pixels reported as left out.
            shape.insert("pixels", census.total);
            shape.insert("noTemperaturePixels", leftOut);
            // A shape whose every pixel has no temperature has no statistics either.
            const auto values = [](const SelParam& stats) {
                return stats.pixelCount > 0 ? QJsonValue(statistics(stats))
                                            : QJsonValue(QJsonValue::Null);
            };
            shape.insert("celsius", values(inCelsius));
            shape.insert("fahrenheit", values(inFahrenheit));
        }
        // Written only for a shape with a surface of its own; one without the key was measured as
        // the shot's surface.
        if (own)
            shape.insert("surface", ShotJson::correction(camera, *own));
        shapes.append(shape);
    }
    return { { "remark", kept.remark }, { "shapes", shapes } };
}
}
