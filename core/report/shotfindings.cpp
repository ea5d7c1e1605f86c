/*
 * Converts a shot's kept findings to and from JSON, and combines them with the measured
 * temperatures into one row per shape. A caller picks the criteria with table() and hands them to
 * evaluateFindings, which works out each difference in the shot's unit and leaves the grading to
 * Severity::of. Kept findings are matched to shapes by name.
 */
#include "shotfindings.h"

#include "temperatureunit.h"

#include <algorithm>

namespace {
const QLatin1String criteriaKey("criteria");
const QLatin1String shapesKey("shapes");
const QLatin1String classKey("class");
const QLatin1String causeKey("cause");
const QLatin1String actionKey("action");
}

bool ShotFindings::operator==(const ShotFindings& other) const
{
    return criteria == other.criteria && shapes == other.shapes && unknown == other.unknown;
}

ShotFindings ShotFindings::read(const QJsonObject& object)
{
    ShotFindings findings;
    // Starts as the whole object and loses the two known keys, so toJson can begin from the rest
    // and add them back.
    findings.unknown = object;
    findings.unknown.remove(criteriaKey);
    findings.unknown.remove(shapesKey);
    findings.criteria = object.value(criteriaKey).toString();
    const QJsonObject shapes = object.value(shapesKey).toObject();
    for (auto it = shapes.begin(); it != shapes.end(); ++it) {
        const QJsonObject shape = it.value().toObject();
        ShapeFinding finding;
        const int severityClass = shape.value(classKey).toInt(0);
        // A class outside 1 to 99 reads as 0, which leaves the class to be computed.
        finding.overrideClass = severityClass > 0 && severityClass < 100 ? severityClass : 0;
        finding.cause = shape.value(causeKey).toString();
        finding.action = shape.value(actionKey).toString();
        if (!finding.isEmpty())
            findings.shapes.insert(it.key(), finding);
    }
    return findings;
}

QJsonObject ShotFindings::toJson() const
{
    QJsonObject object = unknown;
    if (!criteria.isEmpty())
        object.insert(criteriaKey, criteria);
    QJsonObject list;
    for (auto it = shapes.begin(); it != shapes.end(); ++it) {
        QJsonObject shape;
        if (it->overrideClass > 0)
            shape.insert(classKey, it->overrideClass);
        if (!it->cause.isEmpty())
            shape.insert(causeKey, it->cause);
        if (!it->action.isEmpty())
            shape.insert(actionKey, it->action);
        if (!shape.isEmpty())
            list.insert(it.key(), shape);
    }
    // Empty parts are left out, so findings without content give an empty object.
    if (!list.isEmpty())
        object.insert(shapesKey, list);
    return object;
}

CriteriaTable ShotFindings::table(
    const QVector<CriteriaTable>& tables, bool hasReference, bool hasAmbient) const
{
    // A chosen id that is not in tables gives similar components, even when only the ambient
    // temperature is known.
    if (!criteria.isEmpty())
        return CriteriaTable::byId(tables, criteria);
    if (!hasReference && hasAmbient)
        return CriteriaTable::overAmbientAir();
    return CriteriaTable::similarComponents();
}

QVector<FindingRow> evaluateFindings(const QStringList& names, const QVector<double>& highs,
    int referenceRow, int unit, std::optional<double> ambientC, const CriteriaTable& table,
    const ShotFindings& kept)
{
    QVector<FindingRow> rows;
    const int count = int(std::min(names.size(), highs.size()));
    // A row outside the compared range, such as -1, means no reference, and then a table against
    // the reference gives no differences.
    const bool hasReference = referenceRow >= 0 && referenceRow < count;
    for (int i = 0; i < count; ++i) {
        FindingRow row;
        row.shape = names.at(i);
        row.high = highs.at(i);
        if (table.against == CriteriaTable::Against::Reference) {
            row.hasDelta = hasReference && i != referenceRow;
            if (row.hasDelta)
                row.delta = row.high - highs.at(referenceRow);
        } else if (ambientC) {
            row.hasDelta = true;
            // The ambient air is brought into the shot's unit first: with a High of 104 °F and 20
            // °C (68 °F) the delta is 36 °F, graded below as 20 K, which is class 3 over ambient
            // air.
            row.delta = row.high - kelvo::inUnit(*ambientC, unit);
        }
        // A shape without a kept finding gets an empty one, so its class is computed.
        const ShapeFinding finding = kept.shapes.value(row.shape);
        const double deltaK = kelvo::isFahrenheit(unit) ? row.delta / 1.8 : row.delta;
        row.severity = Severity::of(table, finding, deltaK, row.hasDelta);
        row.cause = finding.cause;
        rows.append(row);
    }
    return rows;
}
