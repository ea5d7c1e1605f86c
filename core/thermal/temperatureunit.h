#pragma once

#include <QString>

// The temperature unit as the shot file, the plug-in contract and the window's unit box use it:
// an int, 0 Celsius and 1 Fahrenheit. Stored files may hold any other byte; it counts as
// Fahrenheit everywhere, as the camera shows it.
namespace kelvo {
enum TemperatureUnit { Celsius = 0, Fahrenheit = 1 };

bool isFahrenheit(int unit);
// The unit's sign: "℃" for 0, "℉" for any other code.
QString unitText(int unit);

// Readings are stored in tenths of a degree Celsius.
double celsiusFromTenths(qint16 tenths);
double fahrenheitFromCelsius(double celsius);
double celsiusFromFahrenheit(double fahrenheit);
// A Celsius temperature in the display unit.
double inUnit(double celsius, int unit);

// The unit box lists Celsius, then Fahrenheit: its index of a unit code and back.
int unitBoxIndex(int unit);
int unitOfBoxIndex(int index);
}
