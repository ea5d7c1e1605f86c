#include "calibration.h"

#include <QLocale>

#include <cmath>

QString plateTemperatureText(double temperature, const QString& unitText)
{
    if (!std::isfinite(temperature))
        return QStringLiteral("--") + unitText;
    return QLocale().toString(temperature, 'f', 1) + unitText;
}
