/*
 * Grades how urgent a temperature difference is and stores the user's criteria tables as JSON. A
 * difference takes the class of the first step it meets, so the steps must run from the highest
 * threshold down: the built-in tables are written in that order, and fromJson sorts what it reads.
 * Severity::of puts a class set by hand before the computed one and takes the wording of both from
 * the same table.
 */
#include "severity.h"

#include "atomicfilewriter.h"
#include "temperatureunit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cmath>

namespace {

// Temperatures read in °F and turned into kelvin carry rounding; a ΔT this close to a threshold
// counts as on it.
constexpr double tolerance = 1e-9;

// A text of the context "Report" marked elsewhere with QT_TRANSLATE_NOOP.
QString translated(const char* text)
{
    return QCoreApplication::translate("Report", text);
}

// These hold only the source texts. translated() looks them up each time a table is built, so a
// table keeps the language in force at that moment.
const char* const major = QT_TRANSLATE_NOOP("Report", "major discrepancy, repair immediately");
const char* const deficiency = QT_TRANSLATE_NOOP("Report", "deficiency, repair soon");
const char* const probable
    = QT_TRANSLATE_NOOP("Report", "probable deficiency, repair as time permits");
const char* const possible = QT_TRANSLATE_NOOP("Report", "possible deficiency, investigate");

} // namespace

CriteriaTable CriteriaTable::similarComponents()
{
    CriteriaTable table;
    table.id = QStringLiteral("similar");
    table.name = QCoreApplication::translate("Report", "Similar components");
    table.against = Against::Reference;
    // No step has class 2, so textOf(2) is empty for this table. A difference of exactly 15 is not
    // above 15 and falls through to class 3.
    table.steps = { { 15.0, false, 1, translated(major) }, { 3.0, false, 3, translated(probable) },
        { 1.0, true, 4, translated(possible) } };
    return table;
}

CriteriaTable CriteriaTable::overAmbientAir()
{
    CriteriaTable table;
    table.id = QStringLiteral("ambient");
    table.name = QCoreApplication::translate("Report", "Over ambient air");
    table.against = Against::Ambient;
    table.steps
        = { { 40.0, false, 1, translated(major) }, { 20.0, false, 2, translated(deficiency) },
              { 10.0, false, 3, translated(probable) }, { 1.0, true, 4, translated(possible) } };
    return table;
}

QVector<CriteriaTable> CriteriaTable::all(const QVector<CriteriaTable>& userTables)
{
    return QVector<CriteriaTable> { similarComponents(), overAmbientAir() } + userTables;
}

// The first match wins, so in a list from all() a built-in table comes before a user table whose
// name equals its id.
CriteriaTable CriteriaTable::byId(const QVector<CriteriaTable>& tables, const QString& id)
{
    for (const CriteriaTable& table : tables) {
        if (table.id == id)
            return table;
    }
    return similarComponents();
}

int CriteriaTable::classOf(double deltaK) const
{
    // An infinite difference would otherwise meet the top step.
    if (!std::isfinite(deltaK))
        return 0;
    for (const Step& step : steps) {
        // The tolerance widens an inclusive step and narrows a strict one, so 0.9999999999 still
        // meets "≥ 1" and 15.0000000001 does not meet "> 15".
        const bool met = step.orEqual ? deltaK >= step.thresholdC - tolerance
                                      : deltaK > step.thresholdC + tolerance;
        if (met)
            return step.severityClass;
    }
    return 0;
}

int CriteriaTable::classOf(double delta, int unit) const
{
    // A difference converts by the factor alone, without the offset of 32: 27 °F becomes 15 K,
    // class 3 among similar components.
    return classOf(kelvo::isFahrenheit(unit) ? delta / 1.8 : delta);
}

QString CriteriaTable::textOf(int severityClass) const
{
    for (const Step& step : steps) {
        if (step.severityClass == severityClass)
            return step.text;
    }
    return QString();
}

// The id is not written, because fromJson takes it from the name.
QJsonObject CriteriaTable::toJson() const
{
    QJsonArray list;
    for (const Step& step : steps) {
        list.append(QJsonObject { { QStringLiteral("above"), step.thresholdC },
            { QStringLiteral("orEqual"), step.orEqual },
            { QStringLiteral("class"), step.severityClass },
            { QStringLiteral("text"), step.text } });
    }
    return QJsonObject { { QStringLiteral("name"), name },
        { QStringLiteral("against"),
            against == Against::Ambient ? QStringLiteral("ambient") : QStringLiteral("reference") },
        { QStringLiteral("steps"), list } };
}

bool CriteriaTable::fromJson(const QJsonObject& object, CriteriaTable* table, QString* error)
{
    // Filled apart from the caller's table, which stays untouched when a step is refused. Unlike
    // in saveUserTables, error must not be null.
    CriteriaTable read;
    read.name = object.value(QLatin1String("name")).toString().trimmed();
    if (read.name.isEmpty()) {
        *error = QStringLiteral("a criteria table has no name");
        return false;
    }
    read.id = read.name;
    read.against = object.value(QLatin1String("against")).toString() == QLatin1String("ambient")
        ? Against::Ambient
        : Against::Reference;
    // A missing list of steps reads as an empty one, which gives a valid table that puts every
    // difference in class 0.
    for (const QJsonValue& value : object.value(QLatin1String("steps")).toArray()) {
        const QJsonObject step = value.toObject();
        const QJsonValue above = step.value(QLatin1String("above"));
        const QJsonValue severityClass = step.value(QLatin1String("class"));
        // toInt() gives 0 for a number that is not whole, so a class of 1.5 is refused like a
        // missing one.
        if (!above.isDouble() || !std::isfinite(above.toDouble()) || !severityClass.isDouble()
            || severityClass.toInt() < 1) {
            *error = QStringLiteral("a step of \"%1\" has no threshold or class").arg(read.name);
            return false;
        }
        read.steps.append({ above.toDouble(), step.value(QLatin1String("orEqual")).toBool(),
            severityClass.toInt(), step.value(QLatin1String("text")).toString() });
    }
    // The first step met counts, so the highest threshold goes first.
    std::stable_sort(read.steps.begin(), read.steps.end(),
        [](const Step& a, const Step& b) { return a.thresholdC > b.thresholdC; });
    *table = read;
    return true;
}

QString CriteriaTable::userTablesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kelvo/criteria.json");
}

QVector<CriteriaTable> CriteriaTable::loadUserTables(const QString& path)
{
    QFile file(path);
    QVector<CriteriaTable> tables;
    if (!file.open(QIODevice::ReadOnly))
        return tables;
    // Text that is not a JSON array gives no tables, and a table that fromJson refuses is left out
    // while the others still load.
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        CriteriaTable table;
        QString error;
        if (fromJson(value.toObject(), &table, &error))
            tables.append(table);
    }
    return tables;
}

bool CriteriaTable::saveUserTables(
    const QString& path, const QVector<CriteriaTable>& tables, QString* error)
{
    QJsonArray list;
    for (const CriteriaTable& table : tables)
        list.append(table.toJson());
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    return kelvo::writeFileAtomically(
        path, QJsonDocument(list).toJson(QJsonDocument::Indented), error);
}

Severity Severity::of(
    const CriteriaTable& table, const ShapeFinding& finding, double deltaK, bool hasDelta)
{
    Severity severity;
    // A class set by hand counts even for a shape without a difference, such as the reference.
    // With neither, the class stays 0 and deltaK is ignored.
    if (finding.overrideClass > 0) {
        severity.severityClass = finding.overrideClass;
        severity.byHand = true;
    } else if (hasDelta) {
        severity.severityClass = table.classOf(deltaK);
    }
    // A class set by hand that the table lacks has an empty text, and then the action is empty too
    // unless the inspector typed one.
    severity.text = table.textOf(severity.severityClass);
    severity.action = finding.action.isEmpty() ? severity.text : finding.action;
    return severity;
}
