#pragma once

#include <QString>

struct ThermalImageData;

// The shot's two-point calibration: the straight line through (highLevel, highTemp) and
// (lowLevel, lowTemp), temperatures in tenths of a degree Celsius. Evaluated exactly as the
// decoder fills tempsC, so a level gives the same temperature here as in the picture.
class Calibration
{
public:
    Calibration() = default;
    explicit Calibration(const ThermalImageData& data);

    double celsiusAt(int level) const;
    // In the display unit: 0 Celsius, any other value Fahrenheit.
    double temperatureAt(int level, int unit) const;

    // A temperature as the plate prints it: one decimal in the default locale, then the unit
    // text; "--" for a value that is not finite (equal calibration levels).
    static QString format(double temperature, const QString& unitText);

private:
    double m_offset = 0.0;
    double m_slope = 0.0;
};
