/*
 * Reduces the temperatures under a shape to low, high, average and pixel count. Both measure()
 * functions feed one Accumulator: the first reads a temperature per pixel from the picture, the
 * second a temperature per level, weighted by how many pixels have that level.
 */
#include "shapestats.h"

#include <algorithm>
#include <cmath>

namespace {
// Running low, high and sum of the pixels seen so far.
class Accumulator
{
public:
    void add(double t)
    {
        // The first value sets both extremes; starting from 0.0 would report a false low of 0 for
        // pixels that are all warmer.
        if (m_count == 0) {
            m_low = t;
            m_high = t;
        } else {
            m_low = std::min(m_low, t);
            m_high = std::max(m_high, t);
        }
        m_sum += t;
        ++m_count;
    }

    // One row of pixels at once: the loop the compiler can keep tight.
    void addRun(const double* t, int n)
    {
        // Leaves before t[0] is read; measure() can pass a negative length for a circle's row that
        // lies beside the picture.
        if (n <= 0)
            return;
        if (m_count == 0) {
            m_low = t[0];
            m_high = t[0];
        }
        double low = m_low;
        double high = m_high;
        double sum = m_sum;
        for (int i = 0; i < n; ++i) {
            low = std::min(low, t[i]);
            high = std::max(high, t[i]);
            sum += t[i];
        }
        m_low = low;
        m_high = high;
        m_sum = sum;
        m_count += n;
    }

    SelParam result() const
    {
        SelParam param;
        // Without pixels the defaults stand, and the division by zero is avoided.
        if (m_count > 0) {
            param.low = m_low;
            param.high = m_high;
            param.average = m_sum / m_count;
            param.pixelCount = m_count;
        }
        return param;
    }

private:
    double m_low = 0.0;
    double m_high = 0.0;
    double m_sum = 0.0;
    int m_count = 0;
};

// The whole number h with h * h <= v < (h + 1) * (h + 1).
qint64 integerSqrt(qint64 v)
{
    // The root of a large value may be rounded either way in floating point, so the loops below
    // correct it in both directions. v must not be negative, or the first loop would find no end.
    qint64 h = qint64(std::sqrt(double(v)));
    while (h * h > v)
        --h;
    while ((h + 1) * (h + 1) <= v)
        ++h;
    return h;
}
}

namespace ShapeStats {
SelParam measure(const ShapeGeometry& shape, const QVector<double>& temps, QSize picture)
{
    const int width = picture.width();
    const int height = picture.height();
    // The product is taken in 64 bits so that it cannot overflow. A longer list is accepted and
    // its tail is not read.
    if (width <= 0 || height <= 0 || qint64(width) * height > temps.size())
        return SelParam();
    const double* data = temps.constData();
    const QRect inside(0, 0, width, height);
    Accumulator acc;
    switch (shape.kind) {
    case ShapeKind::Dot:
    case ShapeKind::Line:
        // coveredPixels() has dropped pixels outside the picture, so the index stays within the
        // data.
        for (const QPoint& p : ShapeMath::coveredPixels(shape, picture))
            acc.add(data[qint64(p.y()) * width + p.x()]);
        break;
    case ShapeKind::Rectangle: {
        const QRect box = shape.bounds() & inside;
        for (int y = box.top(); y <= box.bottom(); ++y)
            acc.addRun(data + qint64(y) * width + box.left(), box.width());
        break;
    }
    case ShapeKind::Circle: {
        const qint64 r2 = qint64(shape.radius) * shape.radius;
        const int cx = shape.a.x();
        const int cy = shape.a.y();
        // Staying within the circle's own rows also keeps the value under the root from going
        // negative.
        for (int y = std::max(0, cy - shape.radius); y <= std::min(height - 1, cy + shape.radius);
             ++y) {
            // Half the row's width: with radius 5, three rows from the centre, the root of 25 - 9
            // is 4, so the run is 9 pixels.
            const qint64 half = integerSqrt(r2 - qint64(y - cy) * (y - cy));
            const int left = int(std::max<qint64>(0, cx - half));
            const int right = int(std::min<qint64>(width - 1, cx + half));
            acc.addRun(data + qint64(y) * width + left, right - left + 1);
        }
        break;
    }
    }
    return acc.result();
}

SelParam measure(const PictureAnalysis::LevelCensus& census,
    const kelvo::CorrectedTemperatures& temperatures, int* leftOut)
{
    Accumulator acc;
    int missing = 0;
    for (int level = 0; level < 256; ++level) {
        const int n = census.counts[size_t(level)];
        if (n == 0)
            continue;
        if (!temperatures.hasTemperature(level)) {
            missing += n;
            continue;
        }
        const double t = temperatures.values[size_t(level)];
        // Added once per pixel, so the average and the pixel count weigh each level by its
        // frequency.
        for (int i = 0; i < n; ++i)
            acc.add(t);
    }
    if (leftOut)
        *leftOut = missing;
    return acc.result();
}
}
