/*
 * Decides once, on construction, which of the 256 levels are inside the thresholds; counting and
 * painting afterwards only read those flags.
 */
#include "isotherm.h"

#include <algorithm>
#include <cmath>
#include <utility>

Isotherm::Isotherm(Mode mode, double typedLow, double typedHigh,
    const std::array<double, 256>& levelTemperatures, const std::bitset<256>& noTemperature)
{
    // Returning early leaves the defaults, an inactive isotherm with no level inside. typedHigh is
    // checked for Between alone, as the other modes ignore it.
    if (mode == Mode::Off || !std::isfinite(typedLow)
        || (mode == Mode::Between && !std::isfinite(typedHigh)))
        return;
    if (!std::all_of(levelTemperatures.cbegin(), levelTemperatures.cend(),
            [](double t) { return std::isfinite(t); }))
        return; // a broken calibration gives no temperatures
    m_mode = mode;
    m_low = typedLow;
    // Above and Below use one threshold for both ends, so the swap cannot affect them.
    m_high = mode == Mode::Between ? typedHigh : typedLow;
    if (m_low > m_high)
        std::swap(m_low, m_high);
    // Level temperatures come off the calibration line in floating point: a level that stands
    // for 30.0 may be computed a hair below it. Far below the tenths the camera stores.
    constexpr double noise = 1e-6;
    for (int level = 0; level < 256; ++level) {
        const double t = levelTemperatures[size_t(level)];
        bool inside = false;
        switch (mode) {
        case Mode::Above:
            // With a threshold of 30.0, a level computed as 29.9999999 still counts, while 29.9
            // does not.
            inside = t >= m_low - noise;
            break;
        case Mode::Below:
            inside = t <= m_high + noise;
            break;
        case Mode::Between:
            inside = t >= m_low - noise && t <= m_high + noise;
            break;
        case Mode::Off:
            break;
        }
        // A level without a temperature stays out even if the number in its place meets the
        // threshold.
        m_inside[size_t(level)] = inside && !noTemperature.test(size_t(level));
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
    // paintLevels() writes up to entry 255, so a list of another size is left untouched.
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
