#include "matrixstats.h"

#include <cmath>
#include <limits>

MatrixStats MatrixStats::of(const QVector<double>& values)
{
    MatrixStats stats;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    double sum = 0;
    for (const double value : values) {
        if (!std::isfinite(value)) {
            ++stats.nonFiniteCount;
            continue;
        }
        ++stats.finiteCount;
        low = std::min(low, value);
        high = std::max(high, value);
        sum += value;
    }
    if (stats.finiteCount > 0) {
        stats.minimum = low;
        stats.maximum = high;
        stats.mean = sum / stats.finiteCount;
    } else {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        stats.minimum = stats.maximum = stats.mean = nan;
    }
    return stats;
}
