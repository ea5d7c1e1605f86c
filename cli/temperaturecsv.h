#pragma once

#include <QByteArray>

#include <array>
#include <bitset>

namespace TemperatureCsv {
// The temperature matrix as CSV: one picture row per line, values separated by commas, each
// with exactly `decimals` digits after a dot (see FixedPoint::format), lines ended by '\n'.
// A shot's temperatures come from its 256 levels, so the text of each level is formatted once
// and copied for every pixel: temperatures holds the value of each level, levels the width x
// height levels in picture order (row y starts at y x width). out's allocation is reused: a
// worker keeps one buffer for all its shots. A level marked in noTemperature (a corrected
// reading without one) is an empty field.
void build(const std::array<double, 256>& temperatures, const uchar* levels, int width, int height,
    int decimals, QByteArray* out, const std::bitset<256>& noTemperature = {});
}
