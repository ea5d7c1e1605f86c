/*
 * Sorts a shot's pixels into finite, non-finite and left-out groups by level. It does so on a
 * private copy of the census, so a group's size costs one step per level instead of one per pixel.
 * The extremes then come from that thinned census, while the mean walks the pixels themselves.
 */
#include "matrixstats.h"

#include <cmath>
#include <limits>

MatrixStats MatrixStats::of(const std::array<double, 256>& temperatures,
    const PictureAnalysis::LevelCensus& allLevels, const uchar* levels, int count,
    const std::bitset<256>& noTemperature)
{
    MatrixStats stats;
    // Levels without a temperature count as absent from the picture.
    PictureAnalysis::LevelCensus census = allLevels;
    // Without marked levels the condition fails at once and the census stays as it came. A marked
    // level gets count 0 and first pixel -1, the form of an absent level, so the extremes below
    // cannot pick it.
    for (size_t level = 0; level < 256 && noTemperature.any(); ++level) {
        if (noTemperature.test(level)) {
            stats.noTemperatureCount += census.counts[level];
            census.counts[level] = 0;
            census.first[level] = -1;
        }
    }
    for (int level = 0; level < 256; ++level) {
        const int pixels = census.counts[size_t(level)];
        if (pixels == 0)
            continue;
        if (std::isfinite(temperatures[size_t(level)]))
            stats.finiteCount += pixels;
        else
            stats.nonFiniteCount += pixels;
    }
    // This return must stay ahead of the rest: finiteCount is the divisor of the mean, and the
    // pixel indexes, still -1 here, would be used to read levels.
    if (stats.finiteCount == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        stats.minimum = stats.maximum = stats.mean = nan;
        return stats;
    }
    // Summed in picture order: a sum of doubles depends on its order in the last bits.
    double sum = 0;
    if (stats.nonFiniteCount == 0 && stats.noTemperatureCount == 0) {
        for (int i = 0; i < count; ++i)
            sum += temperatures[levels[i]];
    } else {
        for (int i = 0; i < count; ++i) {
            const double value = temperatures[levels[i]];
            if (std::isfinite(value) && !noTemperature.test(levels[i]))
                sum += value;
        }
    }
    const PictureAnalysis::Extremes extremes = PictureAnalysis::extremes(census, temperatures);
    stats.coldestPixel = extremes.coldest;
    stats.hottestPixel = extremes.hottest;
    // From pixel to level to temperature: with levels {7, 9} and coldest 1, the minimum is
    // temperatures[9].
    stats.minimum = temperatures[levels[extremes.coldest]];
    stats.maximum = temperatures[levels[extremes.hottest]];
    stats.mean = sum / stats.finiteCount;
    return stats;
}
