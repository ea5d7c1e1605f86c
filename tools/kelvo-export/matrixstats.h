#pragma once

#include <QVector>

// Minimum, maximum and mean of a temperature matrix. A shot with a broken calibration (equal
// calibration levels) has infinite or undefined temperatures; they are counted apart so that
// they neither poison the mean nor hide the finite values.
struct MatrixStats
{
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    int finiteCount = 0;
    int nonFiniteCount = 0;

    static MatrixStats of(const QVector<double>& values);
};
