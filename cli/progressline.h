#pragma once

#include <QString>

// The progress bar kelvo-export shows on a terminal:
// " 312/1000 [#########...................]  31%   845 shots/s"
namespace ProgressLine {
QString text(int done, int total, double seconds, int barWidth = 30);
}
