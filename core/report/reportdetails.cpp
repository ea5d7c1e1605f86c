/*
 * Compares, reads and writes the inspection details, with one table that pairs each text field
 * with its JSON key. Comparison, toJson() and fromJson() all loop over that table and treat the
 * ambient temperature, the one number, separately. fromStrictJson() first checks each key and type
 * and then leaves the reading to the tolerant fromJson(). load() and save() connect the same JSON
 * form to a file.
 */
#include "reportdetails.h"

#include "atomicfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cmath>

namespace {

struct TextField
{
    const char* key;
    QString ReportDetails::*member;
    bool onCommandLine; // one of the keys --details takes
};

// A new text field of ReportDetails must be entered here, or it is neither compared, saved nor
// loaded. The keys are also the stored names, so renaming one loses the values already kept under
// it.
const TextField textFields[] = {
    { "company", &ReportDetails::company, true },
    { "logo", &ReportDetails::logo, true },
    { "inspector", &ReportDetails::inspector, true },
    { "certification", &ReportDetails::certification, false },
    { "customer", &ReportDetails::customer, true },
    { "site", &ReportDetails::site, true },
    { "reportNumber", &ReportDetails::reportNumber, true },
    { "date", &ReportDetails::date, true },
    { "humidity", &ReportDetails::humidity, false },
    { "wind", &ReportDetails::wind, false },
    { "sun", &ReportDetails::sun, false },
    { "distance", &ReportDetails::distance, false },
    { "conditions", &ReportDetails::conditions, true },
};

const QLatin1String ambientKey("ambient");

} // namespace

bool ReportDetails::isEmpty() const
{
    // Null and empty strings compare equal in Qt, so a text that was set and then cleared still
    // counts as empty. An ambient temperature of 0 does not, because the optional holds a value.
    return *this == ReportDetails();
}

bool ReportDetails::operator==(const ReportDetails& other) const
{
    for (const TextField& field : textFields) {
        if (this->*field.member != other.*field.member)
            return false;
    }
    return ambient == other.ambient;
}

QJsonObject ReportDetails::toJson() const
{
    QJsonObject object;
    for (const TextField& field : textFields) {
        if (!(this->*field.member).isEmpty())
            object.insert(QLatin1String(field.key), this->*field.member);
    }
    if (ambient)
        object.insert(ambientKey, *ambient);
    return object;
}

ReportDetails ReportDetails::fromJson(const QJsonObject& object)
{
    ReportDetails details;
    // A missing key and a value that is not a string both come out of toString() as an empty text.
    for (const TextField& field : textFields)
        details.*field.member = object.value(QLatin1String(field.key)).toString();
    const QJsonValue ambient = object.value(ambientKey);
    if (ambient.isDouble() && std::isfinite(ambient.toDouble()))
        details.ambient = ambient.toDouble();
    return details;
}

// Both pointers must be valid. *details is assigned only after all keys have passed, so a failure
// leaves the caller's details as they were.
bool ReportDetails::fromStrictJson(const QByteArray& json, ReportDetails* details, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: %1 at offset %2")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == ambientKey) {
            if (!it.value().isDouble()) {
                *error = QStringLiteral("\"ambient\" must be a number (degrees Celsius)");
                return false;
            }
            continue;
        }
        // A key that the kept details know but the command line does not take, such as "wind", is
        // refused like an unknown one. The list of keys in the message below is written by hand
        // and must follow the onCommandLine flags.
        const auto field = std::find_if(std::begin(textFields), std::end(textFields),
            [&](const TextField& f) { return f.onCommandLine && key == QLatin1String(f.key); });
        if (field == std::end(textFields)) {
            *error = QStringLiteral("unknown key \"%1\"; the keys are company, inspector, "
                                    "customer, site, conditions, reportNumber, date, logo, ambient")
                         .arg(key);
            return false;
        }
        if (!it.value().isString()) {
            *error = QStringLiteral("\"%1\" must be a text").arg(key);
            return false;
        }
    }
    *details = fromJson(object);
    return true;
}

QString ReportDetails::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kelvo/details.json");
}

ReportDetails ReportDetails::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReportDetails();
    // Text that does not parse gives a null document, whose object is empty, so a damaged file
    // loads as empty details.
    return fromJson(QJsonDocument::fromJson(file.readAll()).object());
}

bool ReportDetails::save(const QString& path, QString* error) const
{
    // mkpath() also succeeds when the folder already exists, so this fails only where it cannot be
    // made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    return kelvo::writeFileAtomically(
        path, QJsonDocument(toJson()).toJson(QJsonDocument::Indented), error);
}
