#pragma once

#include <QColor>
#include <QVector>

#include <array>
#include <bitset>

// An isotherm: the pixels above, below or between typed temperatures, painted in one colour
// over the picture. A level is inside when the temperature it stands for meets the typed
// thresholds ("above T": at or above T), so a threshold beyond every level's temperature holds
// no level (or all of them) instead of the nearest one. The viewer's panel, its picture and
// kelvo-export's PNGs all count and paint through this one rule.
class Isotherm
{
public:
    enum class Mode {
        Off = 0,
        Above = 1,
        Below = 2,
        Between = 3,
    };

    // The colour an isotherm is painted in until the user chooses another: magenta, which no
    // built-in palette holds and no camera palette can (its RGB565 entries widen to red and
    // blue values that are multiples of 8), so a pixel outside never looks inside.
    static constexpr QRgb defaultColour() { return 0xffff00ff; }

    Isotherm() = default;
    // typedLow alone counts for Above and Below; Between takes both, in either order.
    // Inactive when the mode is Off or the level temperatures are not finite numbers.
    // Levels marked in noTemperature (a corrected reading without one) are never inside.
    Isotherm(Mode mode, double typedLow, double typedHigh,
        const std::array<double, 256>& levelTemperatures,
        const std::bitset<256>& noTemperature = {});

    bool isActive() const { return m_mode != Mode::Off; }
    Mode mode() const { return m_mode; }
    // The typed thresholds, the lower first (for Above and Below both are the one).
    double low() const { return m_low; }
    double high() const { return m_high; }
    bool contains(int level) const { return m_inside[size_t(level & 255)]; }

    // How many pixels the isotherm holds, given how often each level occurs.
    int count(const std::array<int, 256>& levelCounts) const;
    // Paints the isotherm into the colours of the levels.
    void paint(QVector<QRgb>& levelColours, QRgb colour) const;
    void paint(std::array<QRgb, 256>& levelColours, QRgb colour) const;

private:
    void paintLevels(QRgb* levelColours, QRgb colour) const;

    Mode m_mode = Mode::Off;
    double m_low = 0.0;
    double m_high = 0.0;
    std::array<bool, 256> m_inside {};
};
