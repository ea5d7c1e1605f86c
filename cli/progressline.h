#pragma once

#include <QString>

// The progress bar kelvo-export shows on a terminal:
// " 312/1000 [#########...................]  31%   845 shots/s"
namespace ProgressLine {
QString text(int done, int total, double seconds, int barWidth = 30);

// How a progress bar may be drawn on a stream.
enum class Terminal {
    None, // not a terminal (a file, a pipe): no bar at all
    Dumb, // a terminal that takes no escape sequences (TERM=dumb or unset): carriage returns only
    Ansi, // a terminal that clears to the end of the line with ESC [ K
};
// term is the value of TERM (empty when unset).
Terminal terminalOf(bool isTerminal, const QByteArray& term);
}
