/*
 * Turns a shot's facts and its level picture into a JSON object, and any such object into indented
 * text. build() counts the picture's levels once, derives the statistics of both units from that
 * census, and joins them with the stored readings and the facts of the file. temperature() and
 * correction() make separate objects that build() does not insert.
 */
#include "shotjson.h"

#include "emissivitycorrection.h"
#include "matrixstats.h"
#include "shotview.h"
#include "temperatureunit.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {
QJsonValue number(double value)
{
    // JSON has no notation for NaN or infinity, so such a statistic becomes an explicit null.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// A reading stored in tenths of a degree Celsius, in both units. In tenths the Fahrenheit
// value is (18 T + 3200) / 100 exactly, which keeps 25.3 °C at 77.54 °F rather than at the
// 77.53999999999999 that multiplying the rounded Celsius value gives.
QJsonObject reading(qint16 tenths)
{
    // The qint16 is widened to int before the multiplication, so even 32767 gives 589806 + 3200
    // without overflow, and only the final division rounds: 253 gives 4554 + 3200 = 7754, then
    // 77.54.
    return QJsonObject { { "celsius", kelvo::celsiusFromTenths(tenths) },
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

QString dateText(const ShotJson::FileFacts& file)
{
    // An undated file ends up with an empty string under "date", not with null as an unknown model
    // does.
    if (!file.dated)
        return QString();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(file.createdMSecs);
    // Qt's ISO text of a local time carries no offset. Converting to the fixed offset valid at
    // that moment adds one, such as +02:00, so the text names one instant wherever it is read.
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
    // Codes between the known ones, such as 4, have no name either; build() then writes a null
    // model but still the code itself.
    default:
        return QString();
    }
}

QJsonObject build(const ShotFacts& facts, const uchar* levels,
    const std::array<double, 256>& celsius, const std::array<double, 256>& fahrenheit,
    const FileFacts& file, const std::bitset<256>* noTemperature)
{
    const int count = facts.pixelCount();
    const PictureAnalysis::LevelCensus census = PictureAnalysis::census(levels, count);
    // Without a set no level is left out of the statistics.
    const std::bitset<256> missing = noTemperature ? *noTemperature : std::bitset<256>();
    const MatrixStats inCelsius = MatrixStats::of(celsius, census, levels, count, missing);
    const MatrixStats inFahrenheit = MatrixStats::of(fahrenheit, census, levels, count, missing);

    const QString model = modelName(facts.modelCode);
    QJsonObject statistics {
        { "celsius", summary(inCelsius) },
        { "fahrenheit", summary(inFahrenheit) },
        { "pixels", count },
        { "nonFinitePixels", inCelsius.nonFiniteCount },
    };
    // The key depends on whether a set was passed, not on the count, so a corrected shot that lost
    // no pixel still shows 0. One count serves both units because both were given the same set.
    if (noTemperature)
        statistics.insert("noTemperaturePixels", inCelsius.noTemperatureCount);
    const auto& m = facts.marks;
    // QJsonObject keeps its keys sorted, so the order here does not set the order in the file. The
    // emissivity is stored in hundredths: 95 becomes 0.95.
    return QJsonObject {
        { "file", file.name },
        { "fileSize", double(facts.fileSize) },
        { "date", dateText(file) },
        { "modelCode", facts.modelCode },
        { "model", model.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(model) },
        { "width", facts.width },
        { "height", facts.height },
        { "emissivity", facts.emissivity / 100.0 },
        { "unit", kelvo::isFahrenheit(facts.unitFlag) ? "F" : "C" },
        { "centerTemperature", reading(facts.centerTemp) },
        { "highTemperature", reading(facts.highTemp) },
        { "lowTemperature", reading(facts.lowTemp) },
        { "markedPoints", QJsonArray { point(m[0], m[1]), point(m[2], m[3]), point(m[4], m[5]) } },
        { "statistics", statistics },
    };
}

QJsonObject temperature(double celsius)
{
    // Unlike reading(), this starts from a double that need not be whole tenths, so it converts
    // the value directly.
    return QJsonObject { { "celsius", celsius },
        { "fahrenheit", kelvo::fahrenheitFromCelsius(celsius) } };
}

QJsonObject correction(const kelvo::Surface& camera, const kelvo::Surface& surface)
{
    return QJsonObject {
        { "emissivity", surface.emissivity },
        { "reflected", temperature(surface.reflectedCelsius) },
        { "cameraEmissivity", camera.emissivity },
        { "cameraReflected", temperature(camera.reflectedCelsius) },
    };
}

QByteArray text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
}
