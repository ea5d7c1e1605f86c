/*
 * Converts temperatures and maps unit codes to signs and box indexes, with isFahrenheit() settling
 * how codes other than 0 count.
 */
#include "temperatureunit.h"

namespace kelvo {
bool isFahrenheit(int unit)
{
    return unit != Celsius;
}

QString unitText(int unit)
{
    return isFahrenheit(unit) ? QStringLiteral("\u2109") : QStringLiteral("\u2103");
}

double celsiusFromTenths(qint16 tenths)
{
    return tenths / 10.0;
}

double fahrenheitFromCelsius(double celsius)
{
    return celsius * 1.8 + 32.0;
}

double celsiusFromFahrenheit(double fahrenheit)
{
    return (fahrenheit - 32.0) / 1.8;
}

double inUnit(double celsius, int unit)
{
    return isFahrenheit(unit) ? fahrenheitFromCelsius(celsius) : celsius;
}

int unitBoxIndex(int unit)
{
    return isFahrenheit(unit) ? 1 : 0;
}

// Odd codes do not survive the round trip: unit 7 gives index 1, which comes back as 1.
int unitOfBoxIndex(int index)
{
    return index == 0 ? Celsius : Fahrenheit;
}
}
