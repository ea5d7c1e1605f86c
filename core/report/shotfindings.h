#pragma once

#include "severity.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <optional>

// The findings kept with a shot's annotations, under the key "findings":
//
//     { "criteria": "similar",
//       "shapes": { "S2": { "class": 2, "cause": "loose lug", "action": "tighten" } } }
//
// "class" is there only for a class set by hand. Keys this version does not know are kept.
struct ShotFindings
{
    QString criteria; // the id of the chosen criteria table; empty: the default
    QHash<QString, ShapeFinding> shapes; // by shape name
    QJsonObject unknown; // what a later version added, written back as it came

    bool isEmpty() const { return criteria.isEmpty() && shapes.isEmpty() && unknown.isEmpty(); }
    bool operator==(const ShotFindings& other) const;

    // Reads tolerantly: what is not understood is left out of criteria and shapes.
    static ShotFindings read(const QJsonObject& object);
    QJsonObject toJson() const;

    // The table the shot's findings are judged by: the chosen one, else "similar components"
    // while a reference shape is set, else "over ambient air" when an ambient temperature is
    // known, else "similar components".
    CriteriaTable table(
        const QVector<CriteriaTable>& tables, bool hasReference, bool hasAmbient) const;
};

// One shape's finding as the measurement table, the report and the exports show it.
struct FindingRow
{
    QString shape;
    double high = 0.0; // in the shot's unit
    bool hasDelta = false;
    double delta = 0.0; // in the shot's unit
    Severity severity;
    QString cause;

    // Whether the report lists it: a class, a cause or an action of the inspector.
    bool isFinding() const { return severity.severityClass > 0 || !cause.isEmpty(); }
};

// The findings of a shot's shapes: names and Highs in the unit (0 Celsius, else Fahrenheit),
// ΔT against the reference row's High or the ambient air temperature (°C) as the table says.
// The reference shape itself has no ΔT.
QVector<FindingRow> evaluateFindings(const QStringList& names, const QVector<double>& highs,
    int referenceRow, int unit, std::optional<double> ambientC, const CriteriaTable& table,
    const ShotFindings& kept);
