#include "axisticks.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least `rough`, with its decimals.
AxisTicks roundStep(double rough)
{
    int exponent = int(std::floor(std::log10(rough)));
    double multiple = rough / std::pow(10.0, exponent);
    // Rounding in log10 can leave a step just above 1, 2 or 5 that is meant to be it.
    const double slack = 1e-9;
    double factor = 10;
    for (double candidate : { 1.0, 2.0, 5.0 }) {
        if (multiple <= candidate + slack) {
            factor = candidate;
            break;
        }
    }
    if (factor == 10) {
        factor = 1;
        ++exponent;
    }
    AxisTicks ticks;
    ticks.step = factor * std::pow(10.0, exponent);
    ticks.decimals = std::max(0, -exponent);
    return ticks;
}

// A value that lands within rounding of a multiple of `step` counts as that multiple.
constexpr double stepSlack = 1e-9;

} // namespace

AxisTicks AxisTicks::covering(double low, double high, int maxCount)
{
    if (low > high)
        std::swap(low, high);
    if (!(high - low > 0)) {
        // A flat value in the middle of one unit.
        low -= 0.5;
        high += 0.5;
    }
    AxisTicks ticks = roundStep((high - low) / std::max(1, maxCount - 1));
    const double firstStep = std::floor(low / ticks.step + stepSlack);
    const double lastStep = std::ceil(high / ticks.step - stepSlack);
    ticks.first = firstStep * ticks.step;
    ticks.last = lastStep * ticks.step;
    ticks.count = int(lastStep - firstStep) + 1;
    return ticks;
}

AxisTicks AxisTicks::forCounts(int most, int maxCount)
{
    most = std::max(1, most);
    AxisTicks ticks = roundStep(std::max(1.0, double(most) / std::max(1, maxCount - 1)));
    const double lastStep = std::ceil(most / ticks.step - stepSlack);
    ticks.first = 0;
    ticks.last = lastStep * ticks.step;
    ticks.count = int(lastStep) + 1;
    return ticks;
}

QString AxisTicks::labelFormat() const
{
    return QStringLiteral("%.%1f").arg(decimals);
}
