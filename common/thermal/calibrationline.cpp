/*
 * Converts levels to temperatures along a line fixed at construction; offset and slope stay in
 * tenths until a value is read.
 */
#include "calibrationline.h"

#include "temperatureunit.h"
#include "thermalimagedata.h"

namespace kelvo {
CalibrationLine::CalibrationLine(int highLevel, qint16 highTemp, int lowLevel, qint16 lowTemp)
{
    // Points (200, 300) and (100, 100) give d = -100, offset -100 and slope 2, so level 150 reads
    // 200 tenths, or 20.0 °C.
    const double d = double(lowLevel) - double(highLevel);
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

double CalibrationLine::temperatureAt(int level, int unit) const
{
    return inUnit(celsiusAt(level), unit);
}
}
