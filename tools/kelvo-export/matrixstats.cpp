/*
 * Finds the extremes and the pixel counts from the 256 level entries alone, then walks the
 * picture's levels once for the mean. The histogram must count the same pixels that levels holds,
 * since the mean divides by its total.
 */
#include "matrixstats.h"

#include <cmath>
#include <limits>

MatrixStats MatrixStats::of(const std::array<double, 256>& temperatures,
    const std::array<int, 256>& histogram, const uchar* levels, int count)
{
    MatrixStats stats;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int level = 0; level < 256; ++level) {
        const int pixels = histogram[size_t(level)];
        // An unused level must not move the extremes, whatever its table entry holds.
        if (pixels == 0)
            continue;
        const double value = temperatures[size_t(level)];
        if (!std::isfinite(value)) {
            stats.nonFiniteCount += pixels;
            continue;
        }
        stats.finiteCount += pixels;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Also taken for an empty picture: low and high would still be the starting infinities and the
    // mean 0 / 0.
    if (stats.finiteCount == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        stats.minimum = stats.maximum = stats.mean = nan;
        return stats;
    }
    // Summed in picture order: a sum of doubles depends on its order in the last bits.
    double sum = 0;
    if (stats.nonFiniteCount == 0) {
        for (int i = 0; i < count; ++i)
            sum += temperatures[levels[i]];
    } else {
        for (int i = 0; i < count; ++i) {
            const double value = temperatures[levels[i]];
            if (std::isfinite(value))
                sum += value;
        }
    }
    stats.minimum = low;
    stats.maximum = high;
    stats.mean = sum / stats.finiteCount;
    return stats;
}
