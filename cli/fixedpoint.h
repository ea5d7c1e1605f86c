#pragma once

namespace FixedPoint {
// Decimals accepted by format(); more than any temperature needs.
constexpr int maxDecimals = 12;
// Room for the longest text format() writes: sign, 309 integer digits of the largest double,
// point and decimals.
constexpr int bufferSize = 352;

// Writes value with exactly `decimals` digits after a dot into out, which must have room for
// bufferSize characters, and returns the number of characters (no terminating zero). The result is
// the exact decimal value of the double, correctly rounded: ties (which only occur when the double
// is exactly halfway) go to the even digit, as printf does. No locale is consulted. A result whose
// digits are all zero has no minus sign. Non-finite values become "nan", "inf" or "-inf". decimals
// is clamped to 0..maxDecimals.
int format(double value, int decimals, char* out);
}
