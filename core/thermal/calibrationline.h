#pragma once

#include <QtGlobal>

#include <array>

struct ThermalImageData;

namespace kelvo {
// The temperature each of a shot's 256 levels stands for, in one unit.
using LevelTemperatures = std::array<double, 256>;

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
    // Temperatures fall as levels rise (level 0 the hottest). A line of no finite slope (equal
    // levels) is not inverted: it gives no temperatures to order.
    bool isInverted() const;
    // In the display unit: 0 Celsius, any other code Fahrenheit.
    double temperatureAt(int level, int unit) const;
    // temperatureAt() of every level: a temperature depends on the level alone.
    LevelTemperatures levelTemperatures(int unit) const;

private:
    double m_offset = 0.0;
    double m_slope = 0.0;
};

// The level whose temperature is nearest to value, the lowest of equally near ones; -1 when a
// level has no finite temperature (a broken calibration).
int nearestLevel(const LevelTemperatures& temperatures, double value);
}
