#pragma once

#include <QLocale>
#include <QString>

namespace kelvo {
// What every view, report and export shows where a shot gives no temperature (a broken
// calibration makes the numbers NaN or infinite): "--", never "nan".
QString noTemperatureText();

// A temperature as the user reads it: decimals in the locale's notation, or noTemperatureText()
// when it is not a finite number.
QString temperatureText(double value, const QLocale& locale, int decimals = 1);
}
