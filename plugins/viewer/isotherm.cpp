/*
 * Works out which of a picture's 256 levels lie in a chosen temperature band and recolours those
 * levels in a colour table. The constructor moves the typed limits onto temperatures the picture
 * really has and fills m_inside, which count and both paint overloads then read. The table from
 * levelTemperatures and the typed limits have to be in the same unit, since they are compared
 * directly.
 */
#include "isotherm.h"

#include "calibrationline.h"
#include "temperatureunit.h"
#include "thermalimagedata.h"

#include <cmath>
#include <utility>

std::array<double, 256> Isotherm::levelTemperatures(const ThermalImageData& data, int unit)
{
    const kelvo::CalibrationLine line(data);
    std::array<double, 256> temps {};
    for (int level = 0; level < 256; ++level)
        temps[size_t(level)] = line.temperatureAt(level, unit);
    return temps;
}

int Isotherm::nearestLevel(const std::array<double, 256>& levelTemperatures, double value)
{
    // -1 means no level taken yet, so level 0 is accepted whatever its distance.
    int best = -1;
    double bestDistance = 0.0;
    for (int level = 0; level < 256; ++level) {
        const double t = levelTemperatures[size_t(level)];
        // One level without a finite temperature rejects the whole table, even when a near level
        // was already found.
        if (!std::isfinite(t))
            return -1;
        const double distance = std::abs(t - value);
        // The strict comparison keeps the lower level on a tie.
        if (best < 0 || distance < bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}

Isotherm::Isotherm(Mode mode, double typedLow, double typedHigh,
    const std::array<double, 256>& levelTemperatures)
{
    // Only Between reads typedHigh, so the other modes accept any value there.
    if (mode == Mode::Off || !std::isfinite(typedLow)
        || (mode == Mode::Between && !std::isfinite(typedHigh)))
        return;
    const int lowLevel = nearestLevel(levelTemperatures, typedLow);
    const int highLevel = mode == Mode::Between ? nearestLevel(levelTemperatures, typedHigh)
                                                : lowLevel;
    if (lowLevel < 0 || highLevel < 0)
        return;
    m_mode = mode;
    m_low = levelTemperatures[size_t(lowLevel)];
    m_high = levelTemperatures[size_t(highLevel)];
    // Limits typed in reverse order give the same band.
    if (m_low > m_high)
        std::swap(m_low, m_high);
    // The limits are now table entries, so the limit level itself counts as inside: with levels at
    // 20.0 and 20.5, a typed 20.2 becomes 20.0, and Above includes the 20.0 level.
    for (int level = 0; level < 256; ++level) {
        const double t = levelTemperatures[size_t(level)];
        bool inside = false;
        switch (mode) {
        case Mode::Above:
            inside = t >= m_low;
            break;
        case Mode::Below:
            inside = t <= m_high;
            break;
        case Mode::Between:
            inside = t >= m_low && t <= m_high;
            break;
        case Mode::Off:
            break;
        }
        m_inside[size_t(level)] = inside;
    }
}

int Isotherm::count(const std::array<int, 256>& levelCounts) const
{
    int n = 0;
    for (int level = 0; level < 256; ++level) {
        if (m_inside[size_t(level)])
            n += levelCounts[size_t(level)];
    }
    return n;
}

void Isotherm::paint(QVector<QRgb>& levelColours, QRgb colour) const
{
    // paintLevels writes 256 entries unchecked, so a table of another size is left as it is.
    if (levelColours.size() == 256)
        paintLevels(levelColours.data(), colour);
}

void Isotherm::paint(std::array<QRgb, 256>& levelColours, QRgb colour) const
{
    paintLevels(levelColours.data(), colour);
}

void Isotherm::paintLevels(QRgb* levelColours, QRgb colour) const
{
    if (!isActive())
        return;
    for (size_t level = 0; level < 256; ++level) {
        if (m_inside[level])
            levelColours[level] = colour;
    }
}
