#pragma once

#include <QByteArray>

namespace TemperatureCsv {
// The temperature matrix as CSV: one picture row per line, values separated by commas, each
// with exactly `decimals` digits after a dot (see FixedPoint::format), lines ended by '\n'.
// values holds width * height numbers in picture order (row y starts at y * width).
QByteArray build(const double* values, int width, int height, int decimals);
// The same into out, whose allocation is reused: a worker keeps one buffer for all its shots.
void build(const double* values, int width, int height, int decimals, QByteArray* out);
}
