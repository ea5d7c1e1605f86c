#include "calibration.h"

#include "thermalimagedata.h"

#include <QLocale>

#include <cmath>

Calibration::Calibration(const ThermalImageData& data)
{
    const double d = double(data.lowLevel) - double(data.highLevel);
    m_offset = (double(data.highTemp) * data.lowLevel - double(data.lowTemp) * data.highLevel) / d;
    m_slope = (double(data.lowTemp) - double(data.highTemp)) / d;
}

double Calibration::celsiusAt(int level) const
{
    return (m_offset + m_slope * level) / 10.0;
}

double Calibration::temperatureAt(int level, int unit) const
{
    const double c = celsiusAt(level);
    return unit == 0 ? c : c * 1.8 + 32.0;
}

QString Calibration::format(double temperature, const QString& unitText)
{
    if (!std::isfinite(temperature))
        return QStringLiteral("--") + unitText;
    return QLocale().toString(temperature, 'f', 1) + unitText;
}
