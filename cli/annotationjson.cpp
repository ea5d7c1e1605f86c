#include "annotationjson.h"

#include "annotationstore.h"
#include "shapegeometry.h"
#include "shapestats.h"
#include "shotview.h"

#include <QJsonArray>

#include <cmath>

namespace {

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

QJsonObject build(const QByteArray& fileBytes, const ShotFacts& facts, const uchar* levels,
    const std::array<double, 256>& celsius, const std::array<double, 256>& fahrenheit,
    const QString& annotationFolder)
{
    const AnnotationStore store(annotationFolder);
    const AnnotationStore::Loaded kept = store.loadForShot(fileBytes);
    // A kept file that cannot be read is named, so that its shapes are not taken for none.
    if (kept.status == AnnotationStore::Loaded::Damaged)
        return { { "error", store.damagedNote(AnnotationStore::keyOf(fileBytes), kept.reason) } };
    if (kept.status != AnnotationStore::Loaded::Ok)
        return {};

    // The temperature of every pixel, as the viewer measures shapes over them.
    const int count = facts.pixelCount();
    QVector<double> tempsC(count);
    QVector<double> tempsF(count);
    for (int i = 0; i < count; ++i) {
        tempsC[i] = celsius[levels[i]];
        tempsF[i] = fahrenheit[levels[i]];
    }
    const QSize picture(facts.width, facts.height);
    QJsonArray shapes;
    for (const ShapeRecord& stored : kept.annotations.shapes) {
        // As the annotation file holds it, with the statistics beside.
        QJsonObject shape = ShotAnnotations::shapeJson(stored);
        const ShapeGeometry geometry = ShapeGeometry::of(stored);
        const SelParam inCelsius = ShapeStats::measure(geometry, tempsC, picture);
        const SelParam inFahrenheit = ShapeStats::measure(geometry, tempsF, picture);
        shape.insert("pixels", inCelsius.pixelCount);
        shape.insert("celsius", statistics(inCelsius));
        shape.insert("fahrenheit", statistics(inFahrenheit));
        shapes.append(shape);
    }
    return { { "remark", kept.annotations.remark }, { "shapes", shapes } };
}

}
