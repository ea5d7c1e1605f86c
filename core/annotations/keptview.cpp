/*
 * Converts the view settings of a shot between the "view" JSON object, a KeptView and the viewer's
 * IsothermRecord. read() starts from a KeptView that keeps nothing and takes over the values that
 * pass their checks, so one damaged setting does not spoil the others. writeInto() goes the other
 * way and changes an existing object in place, where a setting that is not kept loses its key.
 * isotherm() and setIsotherm() carry the isotherm to and from the viewer's type.
 */
#include "keptview.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace {

// A name's position is its IsothermMode number, "off" at 0 to "between" at 3. read() searches the
// list and writeInto() indexes it, so list and enum must change together.
const char* const modeNames[] = { "off", "above", "below", "between" };

// Temperatures a camera can show, with room; anything beyond is a damaged value.
constexpr double temperatureLimit = 100000.0;

bool isTemperature(const QJsonValue& value)
{
    return value.isDouble() && std::isfinite(value.toDouble())
        && std::abs(value.toDouble()) < temperatureLimit;
}

} // namespace

bool KeptView::operator==(const KeptView& other) const
{
    return palette == other.palette && isothermMode == other.isothermMode
        && isothermLowC == other.isothermLowC && isothermHighC == other.isothermHighC
        && isothermColour == other.isothermColour && reference == other.reference;
}

std::optional<IsothermRecord> KeptView::isotherm() const
{
    // isothermMode is a plain int that can hold other numbers, so the range is checked before the
    // cast.
    if (isothermMode < IsothermOff || isothermMode > IsothermBetween)
        return std::nullopt;
    // An invalid colour leaves the viewer's own.
    return IsothermRecord { IsothermRecord::Mode(isothermMode), isothermLowC, isothermHighC,
        QColor::isValidColor(isothermColour) ? QColor(isothermColour) : QColor() };
}

void KeptView::setIsotherm(const IsothermRecord& isotherm)
{
    isothermMode = int(isotherm.mode);
    isothermLowC = isotherm.lowC;
    isothermHighC = isotherm.highC;
    // name() gives "#rrggbb" in lower case, the form read() stores too, so the same colour
    // compares equal as text.
    isothermColour = isotherm.colour.isValid() ? isotherm.colour.name() : QString();
}

KeptView KeptView::read(const QJsonObject& view)
{
    KeptView kept;
    const QJsonValue palette = view.value(QLatin1String("palette"));
    if (palette.isString())
        kept.palette = palette.toString();

    const QJsonObject isotherm = view.value(QLatin1String("isotherm")).toObject();
    const QString mode = isotherm.value(QLatin1String("mode")).toString();
    for (int m = IsothermOff; m <= IsothermBetween; ++m) {
        if (mode == QLatin1String(modeNames[m]))
            kept.isothermMode = m;
    }
    const QJsonValue low = isotherm.value(QLatin1String("low"));
    const QJsonValue high = isotherm.value(QLatin1String("high"));
    // "off" may lack its ends, which then become 0. The other modes need both, even "above" and
    // "below", or the whole isotherm counts as not kept.
    if (kept.isothermMode > IsothermOff && (!isTemperature(low) || !isTemperature(high)))
        kept.isothermMode = NoIsotherm;
    if (kept.isothermMode != NoIsotherm) {
        kept.isothermLowC = low.toDouble();
        kept.isothermHighC = high.toDouble();
        static const QRegularExpression colour(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        const QString typed = isotherm.value(QLatin1String("colour")).toString();
        // A colour in another form is dropped alone; mode and ends stay.
        if (colour.match(typed).hasMatch())
            kept.isothermColour = typed.toLower();
    }

    const QJsonValue reference = view.value(QLatin1String("reference"));
    const double index = reference.toDouble(-1);
    // Checked as a double before the cast to int: 2.5 fails because its floor is 2, and a text or
    // a missing key fails isDouble().
    if (reference.isDouble() && index >= 0 && index <= 1e6 && index == std::floor(index))
        kept.reference = int(index);
    return kept;
}

void KeptView::writeInto(QJsonObject* view) const
{
    if (palette.isEmpty())
        view->remove(QLatin1String("palette"));
    else
        view->insert(QLatin1String("palette"), palette);
    if (isothermMode < IsothermOff || isothermMode > IsothermBetween) {
        view->remove(QLatin1String("isotherm"));
    } else {
        QJsonObject isotherm { { QStringLiteral("mode"), QLatin1String(modeNames[isothermMode]) },
            { QStringLiteral("low"), isothermLowC }, { QStringLiteral("high"), isothermHighC } };
        if (!isothermColour.isEmpty())
            isotherm.insert(QLatin1String("colour"), isothermColour);
        view->insert(QLatin1String("isotherm"), isotherm);
    }
    if (reference < 0)
        view->remove(QLatin1String("reference"));
    else
        view->insert(QLatin1String("reference"), reference);
}
