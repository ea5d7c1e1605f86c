#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QVector>

#include <array>

#include "shapegeometry.h"

// What the analysis tools read off a picture: its levels (one byte per pixel, row after row)
// and the temperature of each pixel in the display unit. A pixel's temperature follows from
// its level, so most answers come from one pass over the levels.
namespace PictureAnalysis {

// How often each level occurs, and where first (in row order); -1 where it does not occur.
struct LevelCensus
{
    std::array<int, 256> counts {};
    std::array<int, 256> first {};
    int total = 0;
};

// One pass over every level of the picture.
LevelCensus census(const QByteArray& levels);
LevelCensus census(const uchar* levels, int count);
// The same over a set of pixels (column, row) of a picture width pixels wide.
LevelCensus census(const QByteArray& levels, int width, const QVector<QPoint>& pixels);

// Whether every temperature is a finite number: a shot with a broken calibration (equal
// calibration levels) has none to analyse.
bool temperaturesUsable(const QVector<double>& temps);

struct Spot
{
    bool found = false;
    QPoint pixel;
    double temperature = 0.0;
};

struct Spots
{
    Spot hottest;
    Spot coldest;
};

// The shot's extremes: the pixels (index in row order) of the hottest and the coldest level that
// occurs, each the first in row order among equally warm ones; a level whose temperature is
// not a finite number counts as neither. -1 where no level is left.
struct Extremes
{
    int hottest = -1;
    int coldest = -1;
};
Extremes extremes(const LevelCensus& census, const std::array<double, 256>& levelTemperatures);

// The hottest and the coldest pixel by the pixels' temperatures, as extremes() finds them.
Spots spots(const LevelCensus& census, const QVector<double>& temps, int width);

// The hottest pixel of a set, the first in row order among equals.
Spot hottestOf(const QVector<QPoint>& pixels, const QVector<double>& temps, int width);

struct ProfilePoint
{
    double distance = 0.0; // from the line's first end, in picture pixels
    double temperature = 0.0;
    QPoint pixel;
};

// One point per pixel of the line (the very pixels its statistics use), in drawing order.
QVector<ProfilePoint> profile(const ShapeGeometry& line, const QVector<double>& temps, QSize picture);

struct HistogramBin
{
    int level = 0;
    double temperature = 0.0;
    int count = 0;
};

// One bin per level that occurs, in rising temperature.
QVector<HistogramBin> histogram(const LevelCensus& census, const QVector<double>& temps);
}
