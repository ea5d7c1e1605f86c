/*
 * Describes one shot as a JSON object: facts from the decoded record, readings in both units, and
 * statistics over its two temperature arrays. build assembles the object with the small helpers,
 * and text turns it into indented bytes as a separate step, so a caller can still add keys in
 * between.
 */
#include "shotjson.h"

#include "matrixstats.h"
#include "shotdate.h"
#include "thermalimagedata.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {
QJsonValue number(double value)
{
    // JSON has no infinity or NaN, so a statistic without a finite value is written as null.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// A reading stored in tenths of a degree Celsius, in both units. In tenths the Fahrenheit
// value is (18 T + 3200) / 100 exactly, which keeps 25.3 °C at 77.54 °F rather than at the
// 77.53999999999999 that multiplying the rounded Celsius value gives.
QJsonObject reading(qint16 tenths)
{
    // The product is computed in int, so no qint16 overflows it; -400 gives -40.0 and (-7200 +
    // 3200) / 100 = -40.0.
    return QJsonObject { { "celsius", tenths / 10.0 },
        { "fahrenheit", (18 * tenths + 3200) / 100.0 } };
}

QJsonObject summary(const MatrixStats& stats)
{
    return QJsonObject {
        { "minimum", number(stats.minimum) },
        { "maximum", number(stats.maximum) },
        { "mean", number(stats.mean) },
    };
}

QJsonObject point(int x, int y)
{
    return QJsonObject { { "x", x }, { "y", y } };
}

QString dateText(const QFileInfo& file)
{
    const QDateTime time = kelvo::shotDate(file);
    // Without a valid date, "date" becomes an empty string, not null.
    if (!time.isValid())
        return QString();
    // Qt::ISODate writes no offset for a local time; converting to a fixed offset first adds one,
    // such as "+02:00".
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}
}

namespace ShotJson {
QString modelName(int modelCode)
{
    switch (modelCode) {
    case 1:
        return "KX-11";
    case 2:
        return "KX-12";
    case 3:
        return "KX-13";
    case 5:
        return "KX-14";
    case 9:
        return "KX-15";
    // build turns this into a null "model"; the number itself still goes out as "modelCode".
    default:
        return QString();
    }
}

QJsonObject build(const ThermalImageData& data, const QFileInfo& file, const QString& name)
{
    const QString model = modelName(data.modelCode);
    const MatrixStats celsius = MatrixStats::of(data.tempsC);
    QJsonObject statistics {
        { "celsius", summary(celsius) },
        { "fahrenheit", summary(MatrixStats::of(data.tempsF)) },
        { "pixels", data.tempsC.size() },
        { "nonFinitePixels", celsius.nonFiniteCount },
    };
    // Emissivity is stored in hundredths (95 becomes 0.95), and a unit flag other than 0 is
    // written as "F".
    return QJsonObject {
        { "file", name },
        { "fileSize", double(file.size()) },
        { "date", dateText(file) },
        { "modelCode", data.modelCode },
        { "model", model.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(model) },
        { "width", data.width },
        { "height", data.height },
        { "emissivity", data.emissivity / 100.0 },
        { "unit", data.unitFlag == 0 ? "C" : "F" },
        { "centerTemperature", reading(data.centerTemp) },
        { "highTemperature", reading(data.highTemp) },
        { "lowTemperature", reading(data.lowTemp) },
        { "markedPoints",
            QJsonArray { point(data.mark1X, data.mark1Y), point(data.mark2X, data.mark2Y),
                point(data.mark3X, data.mark3Y) } },
        { "statistics", statistics },
    };
}

QByteArray text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
}
