/*
 * Reads a typed temperature in one locale's format and, when it refuses the text, builds a hint
 * showing what to type. read() strips the unit and tries strictNumber(); only on failure does it
 * reread the number without group separators, or with a single one turned into the decimal sign.
 * Those rereadings choose the hint and never become the value.
 */
#include "temperatureentry.h"

#include "temperaturetext.h"

#include <cmath>

namespace {
QString withoutUnit(const QString& text, const QString& unitText)
{
    QString number = text.trimmed();
    const QString typedUnit = unitText == QStringLiteral("\u2103") ? QStringLiteral("\u00b0C")
        : unitText == QStringLiteral("\u2109")                     ? QStringLiteral("\u00b0F")
                                                                   : QString();
    for (const QString& unit : { unitText, typedUnit }) {
        if (!unit.isEmpty() && number.endsWith(unit, Qt::CaseInsensitive)) {
            number.chop(unit.size());
            break;
        }
    }
    // Trimming again drops the space left between number and unit, as in "30.5 °C".
    return number.trimmed();
}

std::optional<double> strictNumber(const QString& number, const QLocale& locale)
{
    QLocale strict = locale;
    // Without this option a correctly grouped number would be accepted, "1,000" as 1000 in an
    // English locale, and no hint would appear.
    strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
}

TemperatureEntry::Reading TemperatureEntry::read(
    const QString& text, const QLocale& locale, const QString& unitText)
{
    Reading reading;
    QString number = withoutUnit(text, unitText);
    // The typographic minus, as pasted from a report or a web page.
    number.replace(QChar(0x2212), locale.negativeSign());
    // Neither value nor hint is set, which isEmpty() reports as an empty field; a unit typed alone
    // ends here too.
    if (number.isEmpty())
        return reading;
    reading.value = strictNumber(number, locale);
    if (reading.value)
        return reading;

    const QString typed = text.trimmed();
    const QChar decimal = locale.decimalPoint();
    const QChar group = locale.groupSeparator();
    const int groups = number.count(group);
    QString withoutGroups = number;
    withoutGroups.remove(group);
    QString swapped = number;
    swapped.replace(group, decimal);
    const bool readsWithoutGroups = groups > 0 && strictNumber(withoutGroups, locale).has_value();
    const bool readsSwapped
        = groups == 1 && !number.contains(decimal) && strictNumber(swapped, locale).has_value();
    // "1,000" in an English window: a thousand, or one in the other format.
    const bool threeDigitsAfter = number.size() - number.indexOf(group) - 1 == 3;
    // In an English locale "1,000" rereads as 1000 or 1.000, so both are offered. "30,5" has one
    // digit after the comma, so the decimal reading wins. "1,234,567" has two separators, which
    // leaves only the ungrouped reading.
    if (readsSwapped && readsWithoutGroups && threeDigitsAfter) {
        reading.hint = tr("\"%1\" could be read two ways: type %2 or %3, without a thousands "
                          "separator.")
                           .arg(typed, withoutGroups, swapped);
    } else if (readsSwapped) {
        reading.hint = decimal == QLatin1Char(',')
            ? tr("Use a comma for decimals: %1 (not \"%2\").").arg(swapped, typed)
            : tr("Use a point for decimals: %1 (not \"%2\").").arg(swapped, typed);
    } else if (readsWithoutGroups) {
        reading.hint = tr("Type numbers without a thousands separator: %1 (not \"%2\").")
                           .arg(withoutGroups, typed);
    } else {
        reading.hint = tr("\"%1\" is not a temperature: type a number such as %2.")
                           .arg(typed, fieldText(36.6, locale));
    }
    return reading;
}

QString TemperatureEntry::fieldText(double temperature, const QLocale& locale)
{
    QLocale plain = locale;
    // read() refuses group separators, so a field showing them could not be read back.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return kelvo::temperatureText(temperature, plain);
}
