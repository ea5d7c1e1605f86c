/*
 * Runs every level the isotherm contains through the display range and keeps the lowest and
 * highest palette entry as the band's ends.
 */
#include "scaleband.h"

#include <algorithm>

ScaleBand ScaleBand::of(
    const Isotherm& isotherm, const DisplayRange& range, kelvo::LevelOrder order)
{
    ScaleBand band;
    if (!isotherm.isActive())
        return band;
    int first = 256;
    int last = -1;
    for (int level = 0; level < 256; ++level) {
        if (!isotherm.contains(level))
            continue;
        const int entry = DisplayColours::paletteIndex(level, range, order);
        first = std::min(first, entry);
        last = std::max(last, entry);
    }
    if (last < 0)
        return band;
    band.found = true;
    band.from = first / 256.0;
    // One past the last entry: entries 64 to 127 give 0.25 to 0.5.
    band.to = (last + 1) / 256.0;
    return band;
}
