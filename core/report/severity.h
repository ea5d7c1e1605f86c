#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

// A criteria table: how urgent a finding is, from its temperature difference (ΔT). Classes count
// from 1, the most urgent; 0 means no finding. Thresholds are in kelvin (a ΔT in °C); a ΔT read
// in °F is divided by 1.8 first, so 1.8 °F meets a threshold of 1 °C.
struct CriteriaTable
{
    // What ΔT is taken against.
    enum class Against {
        Reference, // the shot's reference shape: each shape's High less the reference's High
        Ambient, // the typed ambient air temperature: each shape's High less it
    };

    struct Step
    {
        double thresholdC = 0.0;
        bool orEqual = false; // ΔT ≥ threshold, else ΔT > threshold
        int severityClass = 0;
        QString text; // "major discrepancy, repair immediately"
    };

    QString id; // "similar", "ambient", or the user's table name
    QString name; // shown and printed
    Against against = Against::Reference;
    QVector<Step> steps; // from the highest threshold down

    // The built-in tables: "similar components" (against the reference shape: > 15 → 1,
    // > 3 → 3, ≥ 1 → 4) and "over ambient air" (> 40 → 1, > 20 → 2, > 10 → 3, ≥ 1 → 4).
    static CriteriaTable similarComponents();
    static CriteriaTable overAmbientAir();
    // The built-in tables and then the user's, in that order.
    static QVector<CriteriaTable> all(const QVector<CriteriaTable>& userTables);
    // The table of an id among tables; the similar-components table for an unknown id.
    static CriteriaTable byId(const QVector<CriteriaTable>& tables, const QString& id);

    // The class of a ΔT in kelvin: the first step it meets, 0 when none (or ΔT is not finite).
    int classOf(double deltaK) const;
    // The class of a ΔT read in the unit (0 Celsius, else Fahrenheit).
    int classOf(double delta, int unit) const;
    // The text of a class; empty for 0 or a class the table does not have.
    QString textOf(int severityClass) const;

    // A user's table as JSON and back; fromJson is false (with why) for a table without a name
    // or with steps that are no numbers.
    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject& object, CriteriaTable* table, QString* error);

    // The user's own tables, kept in criteria.json in the program's XDG configuration folder.
    static QString userTablesPath();
    static QVector<CriteriaTable> loadUserTables(const QString& path);
    static bool saveUserTables(
        const QString& path, const QVector<CriteriaTable>& tables, QString* error);
};

// A shape as a finding: its class computed from ΔT, or set by hand (marked as such), and the
// inspector's probable cause and recommended action.
struct ShapeFinding
{
    int overrideClass = 0; // set by hand; 0: the computed class
    QString cause;
    QString action;

    bool isEmpty() const { return overrideClass == 0 && cause.isEmpty() && action.isEmpty(); }
    bool operator==(const ShapeFinding& other) const
    {
        return overrideClass == other.overrideClass && cause == other.cause
            && action == other.action;
    }
};

// The class a shape shows: the one set by hand, else the computed one.
struct Severity
{
    int severityClass = 0;
    bool byHand = false;
    QString text; // the table's text of the class
    QString action; // the inspector's action, else the table's text

    static Severity of(
        const CriteriaTable& table, const ShapeFinding& finding, double deltaK, bool hasDelta);
};
