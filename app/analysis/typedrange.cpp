#include "typedrange.h"

#include "calibrationline.h"

#include <algorithm>
#include <cmath>

std::optional<double> TypedRange::read(
    const QString& text, const QLocale& locale, const QString& unitText)
{
    QString number = text.trimmed();
    // The unit as shown ("℃") or as most keyboards type it ("°C").
    const QString typedUnit = unitText == QStringLiteral("\u2103") ? QStringLiteral("\u00b0C")
        : unitText == QStringLiteral("\u2109")                      ? QStringLiteral("\u00b0F")
                                                                    : QString();
    for (const QString& unit : { unitText, typedUnit }) {
        if (!unit.isEmpty() && number.endsWith(unit, Qt::CaseInsensitive)) {
            number.chop(unit.size());
            break;
        }
    }
    QLocale strict = locale;
    strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(number.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

TypedRange::Levels TypedRange::toLevels(double low, double high,
    const std::array<double, 256>& levelTemperatures, const QString& unitText,
    const QLocale& locale)
{
    Levels result;
    const auto shown = [&](double t) { return text(t, locale) + unitText; };
    if (!std::all_of(levelTemperatures.cbegin(), levelTemperatures.cend(),
            [](double t) { return std::isfinite(t); })) {
        result.hint = tr("This shot holds no temperatures (its calibration is broken): drag "
                         "the plate's handles instead.");
        return result;
    }
    if (!(low < high)) {
        result.hint = tr("The low end (%1) must be below the high end (%2).")
                          .arg(shown(low), shown(high));
        return result;
    }
    const int a = kelvo::nearestLevel(levelTemperatures, low);
    const int b = kelvo::nearestLevel(levelTemperatures, high);
    if (a == b) {
        result.hint = tr("%1 and %2 fall on the same step of this shot (%3): type a wider "
                         "range.")
                          .arg(shown(low), shown(high), shown(levelTemperatures[size_t(a)]));
        return result;
    }
    result.ok = true;
    result.minV = std::min(a, b);
    result.maxV = std::max(a, b);

    // Beyond the shot's own temperatures by more than half a step, an end stops at the
    // shot's extreme: say so, since the fields then show other values than typed.
    const auto [coldest, hottest]
        = std::minmax_element(levelTemperatures.cbegin(), levelTemperatures.cend());
    const double halfStep = std::abs(levelTemperatures[1] - levelTemperatures[0]) / 2.0;
    if (low < *coldest - halfStep || high > *hottest + halfStep) {
        result.hint = tr("This shot's temperatures run from %1 to %2: the range is narrowed "
                         "to them.")
                          .arg(shown(*coldest), shown(*hottest));
    }
    return result;
}

TypedRange::Levels TypedRange::fromTexts(const QString& low, const QString& high,
    const std::array<double, 256>& levelTemperatures, const QString& unitText,
    const QLocale& locale)
{
    const std::optional<double> lowValue = read(low, locale, unitText);
    const std::optional<double> highValue = read(high, locale, unitText);
    for (const auto& [value, typed] : { std::pair(lowValue, low), std::pair(highValue, high) }) {
        if (value)
            continue;
        Levels refused;
        refused.hint = typed.trimmed().isEmpty()
            ? tr("Type both ends of the range.")
            : tr("\"%1\" is not a temperature: type a number such as %2.")
                  .arg(typed.trimmed(), text(36.6, locale));
        return refused;
    }
    return toLevels(*lowValue, *highValue, levelTemperatures, unitText, locale);
}

QString TypedRange::text(double temperature, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(temperature, 'f', 1);
}
