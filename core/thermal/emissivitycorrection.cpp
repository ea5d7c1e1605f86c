/*
 * Rereads stored temperatures for another emissivity and reflected temperature by balancing fourth
 * powers of kelvin values. The constructor works out both reflected terms once, so celsius() needs
 * one fourth power and two square roots per value. fromCelsius() runs it over the 256 levels in
 * Celsius and converts to the display unit last.
 */
#include "emissivitycorrection.h"

#include "temperatureunit.h"

#include <cmath>

namespace {
constexpr double kelvinOffset = 273.15;

double fourthPower(double value)
{
    const double square = value * value;
    return square * square;
}
}

namespace kelvo {
bool isValidEmissivity(double emissivity)
{
    // Typed and stored with two decimals: 0.01 must pass however it was rounded on the way.
    return std::isfinite(emissivity) && emissivity >= minEmissivity - 1e-9
        && emissivity <= maxEmissivity + 1e-9;
}

bool isValidTemperature(double celsius)
{
    return std::isfinite(celsius) && celsius >= absoluteZeroCelsius;
}

EmissivityCorrection::EmissivityCorrection(const Surface& camera, const Surface& wanted)
    : m_camera(camera)
    , m_wanted(wanted)
    , m_identity(camera == wanted)
    , m_cameraTerm((1.0 - camera.emissivity) * fourthPower(camera.reflectedCelsius + kelvinOffset))
    , m_wantedTerm((1.0 - wanted.emissivity) * fourthPower(wanted.reflectedCelsius + kelvinOffset))
{
}

std::optional<double> EmissivityCorrection::celsius(double storedCelsius) const
{
    // Returning early keeps an unchanged value exact, where the fourth power and the roots could
    // round it. NaN and infinity pass through as values, so fromCelsius() does not mark them
    // missing.
    if (m_identity || !std::isfinite(storedCelsius))
        return storedCelsius;
    const double radiated = m_camera.emissivity * fourthPower(storedCelsius + kelvinOffset)
        + m_cameraTerm - m_wantedTerm;
    const double bracket = radiated / m_wanted.emissivity;
    // With a camera emissivity of 1 and a wanted one of 0.5 reflecting 20 °C, a stored -50 °C
    // makes the bracket negative, which has no real fourth root.
    if (!(bracket > 0.0))
        return std::nullopt;
    return std::sqrt(std::sqrt(bracket)) - kelvinOffset;
}

CorrectedTemperatures EmissivityCorrection::levelTemperatures(
    const CalibrationLine& line, int unit) const
{
    if (m_identity) {
        CorrectedTemperatures stored;
        stored.values = line.levelTemperatures(unit);
        return stored;
    }
    return fromCelsius(line.levelTemperatures(Celsius), unit);
}

CorrectedTemperatures EmissivityCorrection::fromCelsius(
    const LevelTemperatures& storedCelsius, int unit) const
{
    CorrectedTemperatures corrected;
    for (size_t level = 0; level < 256; ++level) {
        const std::optional<double> t = celsius(storedCelsius[level]);
        if (t)
            corrected.values[level] = inUnit(*t, unit);
        else
            corrected.missing.set(level);
    }
    return corrected;
}
}
