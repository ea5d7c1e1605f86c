#include "fixedpoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t powersOfFive[FixedPoint::maxDecimals + 1] = {
    1ull,
    5ull,
    25ull,
    125ull,
    625ull,
    3125ull,
    15625ull,
    78125ull,
    390625ull,
    1953125ull,
    9765625ull,
    48828125ull,
    244140625ull,
};

constexpr double scales[FixedPoint::maxDecimals + 1] = {
    1e0,
    1e1,
    1e2,
    1e3,
    1e4,
    1e5,
    1e6,
    1e7,
    1e8,
    1e9,
    1e10,
    1e11,
    1e12,
};

int copyText(char* out, const char* text)
{
    const int length = int(std::strlen(text));
    std::memcpy(out, text, size_t(length));
    return length;
}

// The exact value of value * 10^decimals, rounded half to even, when it fits in 64 bits.
// A double is mantissa * 2^exponent, so value * 10^d = mantissa * 5^d * 2^(exponent + d):
// one wide multiplication and a shift, with the bits shifted out deciding the rounding.
bool scaledInteger(double magnitude, int decimals, std::uint64_t* result)
{
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    int biased = int((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0)
        biased = 1; // subnormal: no hidden bit
    else
        mantissa |= std::uint64_t(1) << 52;
    const int shift = biased - 1075 + decimals;
    const Wide product = Wide(mantissa) * powersOfFive[decimals]; // below 2^81

    Wide scaled;
    if (shift >= 0) {
        if (shift >= 47)
            return false;
        scaled = product << shift;
    } else {
        const int drop = -shift;
        if (drop >= 128) {
            scaled = 0; // far below half a unit of the last digit
        } else {
            scaled = product >> drop;
            const Wide rest = product & ((Wide(1) << drop) - 1);
            const Wide half = Wide(1) << (drop - 1);
            if (rest > half || (rest == half && (scaled & 1)))
                ++scaled;
        }
    }
    if (scaled >> 64)
        return false;
    *result = std::uint64_t(scaled);
    return true;
}

constexpr std::uint64_t powersOfTen[20] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull,
};

// Writes scaled / 10^decimals straight into out, from its last digit backwards and two digits
// at a time; the length is known first so that no copy follows.
int writeDigits(std::uint64_t scaled, int decimals, bool negative, char* out)
{
    static const char pairs[]
        = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
          "8081828384858687888990919293949596979899";
    int digits = 1;
    while (digits < 20 && scaled >= powersOfTen[digits])
        ++digits;
    const bool showSign = negative && scaled != 0;
    const int length = int(showSign) + std::max(digits, decimals + 1) + (decimals > 0 ? 1 : 0);

    char* p = out + length;
    int left = decimals;
    for (; left >= 2; left -= 2) {
        p -= 2;
        std::memcpy(p, pairs + 2 * (scaled % 100), 2);
        scaled /= 100;
    }
    if (left == 1) {
        *--p = char('0' + scaled % 10);
        scaled /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    while (scaled >= 100) {
        p -= 2;
        std::memcpy(p, pairs + 2 * (scaled % 100), 2);
        scaled /= 100;
    }
    if (scaled >= 10) {
        p -= 2;
        std::memcpy(p, pairs + 2 * scaled, 2);
    } else {
        *--p = char('0' + scaled);
    }
    if (showSign)
        *--p = '-';
    return length;
}

// Values the fast path leaves: exact halves and near-halves, huge values, nan and infinity.
int formatExactly(double value, int decimals, char* out)
{
    if (std::isnan(value))
        return copyText(out, "nan");
    if (std::isinf(value))
        return copyText(out, value < 0 ? "-inf" : "inf");
    std::uint64_t scaled;
    if (scaledInteger(std::fabs(value), decimals, &scaled))
        return writeDigits(scaled, decimals, std::signbit(value), out);
    // Beyond 64 bits of digits: far outside any temperature, so speed does not matter.
    const auto result = std::to_chars(
        out, out + FixedPoint::bufferSize, value, std::chars_format::fixed, decimals);
    return int(result.ptr - out);
}
}

namespace FixedPoint {
int format(double value, int decimals, char* out)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > maxDecimals)
        decimals = maxDecimals;
    // Rounding the product to a double is monotonic and every k + 1/2 below 2^50 is a double,
    // so the rounded product lies on the same side of the nearest half as the exact product,
    // or on the half itself; only then is the exact product needed. Below 2^50 the fraction
    // is computed exactly. Not a number and infinity fail the first test.
    const double product = std::fabs(value) * scales[decimals];
    if (product < 0x1p50) {
        const std::uint64_t whole = std::uint64_t(product); // truncation is floor here
        const double distance = product - double(whole) - 0.5;
        if (distance != 0.0)
            return writeDigits(whole + (distance > 0 ? 1 : 0), decimals, std::signbit(value), out);
    }
    return formatExactly(value, decimals, out);
}
}
