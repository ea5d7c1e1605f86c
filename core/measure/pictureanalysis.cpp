/*
 * Derives extremes, profiles and histograms from a picture's levels and temperatures. census()
 * condenses the picture to a count and a first pixel index for each of the 256 levels; spots() and
 * histogram() then look up one temperature per level through that index instead of visiting every
 * pixel. hottestOf() and profile() work on pixel sets and read the temperatures directly. Indexes
 * are in row order, y * width + x, so the census and the temperatures must belong to the same
 * picture.
 */
#include "pictureanalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PictureAnalysis {
LevelCensus census(const QByteArray& levels)
{
    return census(reinterpret_cast<const uchar*>(levels.constData()), levels.size());
}

LevelCensus census(const uchar* data, int n)
{
    LevelCensus result;
    result.first.fill(-1);
    for (int i = 0; i < n; ++i)
        ++result.counts[data[i]];
    // The first place of each level: a second, short pass that stops once all are found.
    int missing = 0;
    // For the levels 7, 7, 9 missing starts at 2 and reaches 0 at index 2, where the pass below
    // ends.
    for (int level = 0; level < 256; ++level)
        missing += result.counts[level] > 0 ? 1 : 0;
    for (int i = 0; i < n && missing > 0; ++i) {
        if (result.first[data[i]] < 0) {
            result.first[data[i]] = i;
            --missing;
        }
    }
    result.total = n;
    return result;
}

// Pixels outside the picture are skipped and do not count in total; a pixel listed twice counts
// twice.
LevelCensus census(const QByteArray& levels, int width, const QVector<QPoint>& pixels)
{
    LevelCensus result;
    result.first.fill(-1);
    const auto* data = reinterpret_cast<const uchar*>(levels.constData());
    for (const QPoint& p : pixels) {
        const qint64 index = qint64(p.y()) * width + p.x();
        // The column needs its own check: with width 10, column 12 of row 0 would give index 12,
        // which is column 2 of row 1.
        if (p.x() < 0 || p.x() >= width || index < 0 || index >= levels.size())
            continue;
        const uchar level = data[index];
        ++result.counts[level];
        // The set may come in any order, so the smallest index is kept rather than the one met
        // first.
        if (result.first[level] < 0 || index < result.first[level])
            result.first[level] = int(index);
        ++result.total;
    }
    return result;
}

bool temperaturesUsable(const QVector<double>& temps)
{
    // all_of alone would accept an empty list.
    return !temps.isEmpty()
        && std::all_of(temps.cbegin(), temps.cend(), [](double t) { return std::isfinite(t); });
}

Extremes extremes(const LevelCensus& census, const std::array<double, 256>& levelTemperatures)
{
    Extremes result;
    double hottest = 0.0;
    double coldest = 0.0;
    for (int level = 0; level < 256; ++level) {
        const int index = census.first[level];
        const double t = levelTemperatures[size_t(level)];
        if (census.counts[level] == 0 || index < 0 || !std::isfinite(t))
            continue;
        // Levels are visited by value, not by place, so a tie between two levels is settled by the
        // smaller pixel index. The test for -1 lets the first usable level in, whatever its
        // temperature.
        if (result.hottest < 0 || t > hottest || (t == hottest && index < result.hottest)) {
            result.hottest = index;
            hottest = t;
        }
        if (result.coldest < 0 || t < coldest || (t == coldest && index < result.coldest)) {
            result.coldest = index;
            coldest = t;
        }
    }
    return result;
}

Spots spots(const LevelCensus& census, const QVector<double>& temps, int width)
{
    Spots result;
    if (width <= 0)
        return result;
    // A pixel's temperature follows from its level: each level's is that of its first pixel.
    std::array<double, 256> byLevel;
    // Levels that do not occur stay NaN, which extremes() passes over.
    byLevel.fill(std::numeric_limits<double>::quiet_NaN());
    for (int level = 0; level < 256; ++level) {
        const int index = census.first[level];
        if (index >= 0 && index < temps.size())
            byLevel[size_t(level)] = temps.at(index);
    }
    const Extremes found = extremes(census, byLevel);
    const int hot = found.hottest;
    const int cold = found.coldest;
    // Index 25 in a picture 10 wide is column 5, row 2.
    if (hot >= 0)
        result.hottest = { true, QPoint(hot % width, hot / width), temps.at(hot) };
    if (cold >= 0)
        result.coldest = { true, QPoint(cold % width, cold / width), temps.at(cold) };
    return result;
}

Spot hottestOf(const QVector<QPoint>& pixels, const QVector<double>& temps, int width)
{
    Spot spot;
    qint64 best = -1;
    for (const QPoint& p : pixels) {
        const qint64 index = qint64(p.y()) * width + p.x();
        if (p.x() < 0 || p.x() >= width || index < 0 || index >= temps.size())
            continue;
        const double t = temps.at(int(index));
        // Equal temperatures go to the smaller index, so the order of the set does not matter.
        // With no pixel inside the picture, found stays false.
        if (best < 0 || t > spot.temperature || (t == spot.temperature && index < best)) {
            best = index;
            spot = { true, p, t };
        }
    }
    return spot;
}

QVector<ProfilePoint> profile(const ShapeGeometry& line, const QVector<double>& temps, QSize picture)
{
    QVector<ProfilePoint> points;
    // An empty profile answers both a shape that is no line and temperatures too few for the
    // picture; the second test is what keeps the lookup below in range.
    if (line.kind != ShapeKind::Line || qint64(picture.width()) * picture.height() > temps.size())
        return points;
    const QVector<QPoint> pixels = ShapeMath::coveredPixels(line, picture);
    points.reserve(pixels.size());
    for (const QPoint& p : pixels) {
        const QPoint d = p - line.a;
        // The distance is straight from the first end, not a count of steps: from (2, 1) to (5, 5)
        // it is 5.
        points.append({ std::hypot(double(d.x()), double(d.y())),
            temps.at(p.y() * picture.width() + p.x()), p });
    }
    return points;
}

QVector<HistogramBin> histogram(const LevelCensus& census, const QVector<double>& temps)
{
    QVector<HistogramBin> bins;
    for (int level = 0; level < 256; ++level) {
        const int index = census.first[level];
        if (census.counts[level] > 0 && index >= 0 && index < temps.size())
            bins.append({ level, temps.at(index), census.counts[level] });
    }
    // Stable, so levels of equal temperature stay in rising level order. The comparison needs
    // temperatures without NaN, see temperaturesUsable().
    std::stable_sort(bins.begin(), bins.end(), [](const HistogramBin& a, const HistogramBin& b) {
        return a.temperature < b.temperature;
    });
    return bins;
}
}
