#pragma once

#include "calibrationline.h"

#include <algorithm>

namespace kelvo {
// Which way a shot's levels run against temperature. Most calibrations rise with the level; an
// inverted one (level 0 the hottest) falls, and whatever is shown by temperature (palette
// entries, the plate's bar, the range's ends) takes its levels in reverse.
class LevelOrder
{
public:
    LevelOrder() = default;
    explicit LevelOrder(const CalibrationLine& line)
        : m_inverted(line.isInverted())
    {
    }
    explicit LevelOrder(const ThermalImageData& data)
        : LevelOrder(CalibrationLine(data))
    {
    }

    bool isInverted() const { return m_inverted; }
    // A level's place from the cold end, 0..255; the same map turns a place back into a level.
    int rank(int level) const { return m_inverted ? 255 - level : level; }
    // Of two levels, the one that stands for the colder (hotter) temperature.
    int colder(int a, int b) const { return m_inverted ? std::max(a, b) : std::min(a, b); }
    int hotter(int a, int b) const { return m_inverted ? std::min(a, b) : std::max(a, b); }

private:
    bool m_inverted = false;
};
}
