#pragma once

#include "displayrange.h"
#include "isotherm.h"

// Where an isotherm lies on the colour scale that shows the display range: the bar runs over
// the 256 palette entries from the coldest (0) to the hottest (1), and the band covers the
// entries the isotherm's levels take under the range.
struct ScaleBand
{
    bool found = false; // false when the isotherm is off or holds no level
    double from = 0.0; // fraction of the bar's length from its cold end
    double to = 0.0;

    static ScaleBand of(
        const Isotherm& isotherm, const DisplayRange& range, kelvo::LevelOrder order);
};
