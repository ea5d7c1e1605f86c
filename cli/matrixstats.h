#pragma once

#include "pictureanalysis.h"

#include <QtGlobal>

#include <array>
#include <bitset>

// Minimum, maximum and mean of a shot's temperature matrix, whose values come from 256
// levels. A shot with a broken calibration (equal calibration levels) has temperatures that
// are not finite; they are counted apart so that they neither poison the mean nor hide the
// finite values.
struct MatrixStats
{
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    int finiteCount = 0;
    int nonFiniteCount = 0;
    int noTemperatureCount = 0; // pixels of levels marked in noTemperature, left out
    // The shot's extremes (PictureAnalysis::extremes): the first pixel in row order with the
    // minimum and with the maximum, as an index in row order; -1 without finite values.
    int coldestPixel = -1;
    int hottestPixel = -1;

    // census: of the levels (count of them, in picture order). Minimum and maximum come from
    // the levels present; the mean adds the values pixel by pixel in picture order, so it is
    // the very double that summing the matrix gives.
    static MatrixStats of(const std::array<double, 256>& temperatures,
        const PictureAnalysis::LevelCensus& census, const uchar* levels, int count,
        const std::bitset<256>& noTemperature = {});
};
