#pragma once

#include <QtGlobal>

struct ThermalImageData;

namespace kelvo {
// A shot's two-point calibration: the straight line through (highLevel, highTemp) and
// (lowLevel, lowTemp), temperatures in tenths of a degree Celsius. Equal levels divide by zero:
// the temperatures are then not finite, as the camera's are.
class CalibrationLine
{
public:
    CalibrationLine() = default;
    CalibrationLine(int highLevel, qint16 highTemp, int lowLevel, qint16 lowTemp);
    explicit CalibrationLine(const ThermalImageData& data);

    double celsiusAt(int level) const;
    // In the display unit: 0 Celsius, any other code Fahrenheit.
    double temperatureAt(int level, int unit) const;

private:
    double m_offset = 0.0;
    double m_slope = 0.0;
};
}
