/*
 * Turns two calibration points into a straight line once, in the constructor, then evaluates that
 * line per level. The line works in tenths of a degree Celsius until celsiusAt() divides by ten,
 * and conversion to the display unit comes after that. nearestLevel() goes the other way,
 * searching a finished table for a temperature.
 */
#include "calibrationline.h"

#include "temperatureunit.h"
#include "thermalimagedata.h"

#include <cmath>

namespace kelvo {
CalibrationLine::CalibrationLine(int highLevel, qint16 highTemp, int lowLevel, qint16 lowTemp)
{
    const double d = double(lowLevel) - double(highLevel);
    // For example, level 200 at 400 tenths and level 100 at 300 give an offset of 200 and a slope
    // of 1, so level 150 reads 35.0 °C.
    m_offset = (double(highTemp) * lowLevel - double(lowTemp) * highLevel) / d;
    m_slope = (double(lowTemp) - double(highTemp)) / d;
}

CalibrationLine::CalibrationLine(const ThermalImageData& data)
    : CalibrationLine(data.highLevel, data.highTemp, data.lowLevel, data.lowTemp)
{
}

double CalibrationLine::celsiusAt(int level) const
{
    return (m_offset + m_slope * level) / 10.0;
}

bool CalibrationLine::isInverted() const
{
    return std::isfinite(m_slope) && m_slope < 0.0;
}

double CalibrationLine::temperatureAt(int level, int unit) const
{
    return inUnit(celsiusAt(level), unit);
}

LevelTemperatures CalibrationLine::levelTemperatures(int unit) const
{
    LevelTemperatures temperatures {};
    for (int level = 0; level < 256; ++level)
        temperatures[size_t(level)] = temperatureAt(level, unit);
    return temperatures;
}

int nearestLevel(const LevelTemperatures& temperatures, double value)
{
    int best = -1;
    double bestDistance = 0.0;
    for (int level = 0; level < 256; ++level) {
        const double t = temperatures[size_t(level)];
        if (!std::isfinite(t))
            return -1;
        const double distance = std::abs(t - value);
        // Strictly less keeps the lowest level on a tie.
        if (best < 0 || distance < bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}
}
