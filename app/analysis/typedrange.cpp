/*
 * Turns a pair of temperatures into a pair of levels of one shot, together with a hint for the
 * user when the result is refused or differs from what was asked. Typed and kept ranges follow
 * separate rules: a typed one is refused when its ends are out of order and reports each end that
 * visibly moved, while a kept one is first cut to what the shot reaches. Each end is matched to
 * the nearest entry in the table of 256 level temperatures, and a refused result returns before ok
 * is set.
 */
#include "typedrange.h"

#include "calibrationline.h"
#include "temperatureentry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

std::optional<double> TypedRange::read(
    const QString& text, const QLocale& locale, const QString& unitText)
{
    return TemperatureEntry::read(text, locale, unitText).value;
}

TypedRange::Levels TypedRange::toLevels(double low, double high,
    const std::array<double, 256>& levelTemperatures, const QString& unitText,
    const QLocale& locale)
{
    Levels result;
    const auto shown = [&](double t) { return text(t, locale) + unitText; };
    // Checked before anything is compared: a NaN in the table would make the search for the
    // nearest level and for the extremes meaningless.
    if (!std::all_of(levelTemperatures.cbegin(), levelTemperatures.cend(),
            [](double t) { return std::isfinite(t); })) {
        result.hint = tr("This shot holds no temperatures (its calibration is broken): drag "
                         "the plate's handles instead.");
        return result;
    }
    // Written as a negation so that equal ends are refused, and a NaN too, since every comparison
    // with it is false.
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
    // On an inverted shot the low temperature has the higher level. If level 0 is 40.0 and each
    // level is 0.1 colder, 20 to 30 gives a = 200 and b = 100, so minV is 100 and maxV is 200.
    result.minV = std::min(a, b);
    result.maxV = std::max(a, b);

    // Beyond the shot's own temperatures by more than half a step, an end stops at the
    // shot's extreme; within them it moves to the nearest step. Either way the fields then show
    // other values than typed: say so, never replace a typed end silently.
    const auto [coldest, hottest]
        = std::minmax_element(levelTemperatures.cbegin(), levelTemperatures.cend());
    // Takes the gap between the first two levels as the step of the whole table; abs covers
    // inverted shots. With a step of 0.1 and a coldest value of 14.5, a low end of 14.46 passes
    // without the narrowing note, while 14.4 gets it.
    const double halfStep = std::abs(levelTemperatures[1] - levelTemperatures[0]) / 2.0;
    if (low < *coldest - halfStep || high > *hottest + halfStep) {
        result.hint = tr("This shot's temperatures run from %1 to %2: the range is narrowed "
                         "to them.")
                          .arg(shown(*coldest), shown(*hottest));
        return result;
    }
    QStringList moved;
    for (const auto& [typed, level] : { std::pair(low, a), std::pair(high, b) }) {
        const double landed = levelTemperatures[size_t(level)];
        // Compared as the fields would print them, so a shift too small to be seen there causes no
        // note.
        if (text(typed, locale) != text(landed, locale)) {
            // The typed value is printed with as many digits as it needs, because the rounded
            // field text could hide why it does not match a step.
            moved.append(
                tr("%1 falls between this shot's steps: it shows %2, the nearest.")
                    .arg(locale.toString(typed, 'f', QLocale::FloatingPointShortest) + unitText,
                        shown(landed)));
        }
    }
    result.hint = moved.join(QLatin1Char(' '));
    return result;
}

TypedRange::Levels TypedRange::keptToLevels(double low, double high,
    const std::array<double, 256>& levelTemperatures, const QString& unitText,
    const QLocale& locale)
{
    Levels result;
    const auto span = [&](double from, double to) {
        return text(from, locale) + QChar(0x2013) + text(to, locale) + unitText;
    };
    if (!std::all_of(levelTemperatures.cbegin(), levelTemperatures.cend(),
            [](double t) { return std::isfinite(t); })) {
        result.hint = tr("Kept range %1: this shot holds no temperatures (its calibration is "
                         "broken), so it is shown in its own range.")
                          .arg(span(low, high));
        return result;
    }
    // The kept temperatures as far as the shot reaches, the rest said plainly: a kept range
    // compares shots, so it is never dropped in silence.
    const auto [coldestAt, hottestAt]
        = std::minmax_element(levelTemperatures.cbegin(), levelTemperatures.cend());
    const double coldest = *coldestAt;
    const double hottest = *hottestAt;
    // Clamping puts an end beyond the shot on its extreme. On a shot from 10 to 35.5, a kept range
    // of 50 to 60 has both ends at 35.5, hence on one level, and is refused below.
    const int a = kelvo::nearestLevel(levelTemperatures, std::clamp(low, coldest, hottest));
    const int b = kelvo::nearestLevel(levelTemperatures, std::clamp(high, coldest, hottest));
    if (a == b) {
        result.hint = tr("Kept range %1 lies outside this shot's %2: it is shown in its own "
                         "range.")
                          .arg(span(low, high), span(coldest, hottest));
        return result;
    }
    result.ok = true;
    result.minV = std::min(a, b);
    result.maxV = std::max(a, b);
    const double halfStep = std::abs(levelTemperatures[1] - levelTemperatures[0]) / 2.0;
    // Only an end cut off by more than half a step is reported; a move to the nearest step within
    // the shot stays without a note here, unlike for typed ends. On a shot from 10 to 35.5, a kept
    // 20 to 50 is noted as shown from 20 to 35.5.
    if (low < coldest - halfStep || high > hottest + halfStep) {
        const double shownLow
            = std::min(levelTemperatures[size_t(a)], levelTemperatures[size_t(b)]);
        const double shownHigh
            = std::max(levelTemperatures[size_t(a)], levelTemperatures[size_t(b)]);
        result.hint = tr("Kept range %1; this shot reaches %2: shown %3.")
                          .arg(span(low, high), span(coldest, hottest), span(shownLow, shownHigh));
    }
    return result;
}

TypedRange::Levels TypedRange::fromTexts(const QString& low, const QString& high,
    const std::array<double, 256>& levelTemperatures, const QString& unitText,
    const QLocale& locale)
{
    const TemperatureEntry::Reading lowValue = TemperatureEntry::read(low, locale, unitText);
    const TemperatureEntry::Reading highValue = TemperatureEntry::read(high, locale, unitText);
    // The low end is looked at first, so when both texts fail the hint speaks of the low one. Past
    // this loop both values are present, which the dereferences below rely on.
    for (const TemperatureEntry::Reading& reading : { lowValue, highValue }) {
        if (reading.value)
            continue;
        Levels refused;
        refused.hint = reading.isEmpty() ? tr("Type both ends of the range.") : reading.hint;
        return refused;
    }
    return toLevels(*lowValue.value, *highValue.value, levelTemperatures, unitText, locale);
}

QString TypedRange::text(double temperature, const QLocale& locale)
{
    return TemperatureEntry::fieldText(temperature, locale);
}
