#pragma once

#include <QLatin1String>
#include <QString>

namespace kelvo {
// The camera names its shots "*.bmp"; any letter case of the suffix is a shot's.
constexpr QLatin1String shotSuffix("bmp", 3); // the length given: strlen is no constexpr for clang

// Whether the name at the end of path ends in ".bmp", in any letter case.
bool isShotFileName(const QString& path);
}
