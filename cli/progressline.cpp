/*
 * Builds the progress bar's text and decides how a stream may show it, without writing anything
 * itself.
 */
#include "progressline.h"

namespace ProgressLine {
QString text(int done, int total, double seconds, int barWidth)
{
    // A total of zero counts as complete, and the bound keeps both bar lengths from going
    // negative. 312 of 1000 at width 30 gives 9 marks and 21 dots.
    const double fraction = total > 0 ? qBound(0.0, double(done) / total, 1.0) : 1.0;
    const int filled = int(fraction * barWidth);
    const QString bar = QString(filled, '#') + QString(barWidth - filled, '.');
    const QString totalText = QString::number(total);
    QString line = QString("%1/%2 [%3] %4%")
                       .arg(done, totalText.size())
                       .arg(totalText, bar)
                       .arg(int(fraction * 100), 3);
    if (seconds > 0 && done > 0)
        line += QString(" %1 shots/s").arg(qRound(done / seconds), 5);
    return line;
}

Terminal terminalOf(bool isTerminal, const QByteArray& term)
{
    if (!isTerminal)
        return Terminal::None;
    return term.isEmpty() || term == "dumb" ? Terminal::Dumb : Terminal::Ansi;
}
}
