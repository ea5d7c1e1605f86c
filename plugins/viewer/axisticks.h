#pragma once

#include <QString>

// Where a chart axis puts its ticks: at round values (1, 2 or 5 times a power of ten) that
// cover the values, with as many decimals as the step needs, so no two labels read the same.
struct AxisTicks
{
    double first = 0; // the axis' ends, both on a tick
    double last = 1;
    double step = 1;
    int count = 2; // ticks from first to last, both ends included
    int decimals = 0;

    // Ticks covering low .. high with at most maxCount ticks; a flat range gets room around it.
    static AxisTicks covering(double low, double high, int maxCount = 5);
    // Ticks for pixel counts from 0 to most: whole numbers only.
    static AxisTicks forCounts(int most, int maxCount = 5);

    // The label format of a QValueAxis showing these ticks ("%.2f").
    QString labelFormat() const;
};
