/*
 * Formats the number through kelvo::temperatureText and appends the unit text with no separator.
 */
#include "calibration.h"

#include "temperaturetext.h"

#include <QLocale>

#include <cmath>

QString plateTemperatureText(double temperature, const QString& unitText)
{
    return kelvo::temperatureText(temperature, QLocale()) + unitText;
}
