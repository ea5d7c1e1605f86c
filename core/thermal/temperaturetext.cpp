/*
 * Formats finite temperatures in fixed notation; NaN and both infinities share one placeholder in
 * every locale.
 */
#include "temperaturetext.h"

#include <cmath>

namespace kelvo {
QString noTemperatureText()
{
    return QStringLiteral("--");
}

QString temperatureText(double value, const QLocale& locale, int decimals)
{
    return std::isfinite(value) ? locale.toString(value, 'f', decimals) : noTemperatureText();
}
}
