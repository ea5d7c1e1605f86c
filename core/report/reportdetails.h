#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Who inspected what, where, when and under which conditions: the report's cover and every
// page's header. Kept per user and used by every report; all texts may stay empty.
struct ReportDetails
{
    QString company;
    QString logo; // the path of a picture file
    QString inspector;
    QString certification;
    QString customer;
    QString site; // site or asset
    QString reportNumber;
    QString date; // the inspection date as the user typed it; empty: the shots' dates
    std::optional<double> ambient; // ambient air temperature in °C
    QString humidity;
    QString wind;
    QString sun;
    QString distance;
    QString conditions; // free text

    bool isEmpty() const;
    bool operator==(const ReportDetails& other) const;
    bool operator!=(const ReportDetails& other) const { return !(*this == other); }

    // The user's kept details: every field, empty ones left out.
    QJsonObject toJson() const;
    // Reads kept details tolerantly: a value of the wrong type is left empty.
    static ReportDetails fromJson(const QJsonObject& object);

    // Reads the details a command line is given: exactly the keys company, inspector, customer,
    // site, conditions, reportNumber, date, logo (texts) and ambient (a number, °C). An unknown
    // key, a value of the wrong type or a document that is no object is an error: false, with
    // what is wrong in *error.
    static bool fromStrictJson(const QByteArray& json, ReportDetails* details, QString* error);

    // Where the user's details are kept: details.json in the program's XDG configuration folder.
    static QString defaultPath();
    // The kept details; empty ones when there is no file or it cannot be read.
    static ReportDetails load(const QString& path);
    // Writes the details atomically; false with the reason in *error.
    bool save(const QString& path, QString* error) const;
};
