/*
 * Buffers bytes across calls, so a line split over several reads comes out whole.
 */
#include "linesplitter.h"

QStringList LineSplitter::feed(const QByteArray& bytes)
{
    QStringList lines;
    for (const char c : bytes) {
        if (c == '\n') {
            const QString line = decode(m_pending);
            m_pending.clear();
            if (!line.isEmpty())
                lines.append(line);
            continue;
        }
        m_pending.append(c);
        // The 4096th byte sends the piece out as a line; a "\n" arriving right after it meets an
        // empty buffer and adds none.
        if (m_pending.size() >= maxLineLength) {
            lines.append(decode(m_pending));
            m_pending.clear();
        }
    }
    return lines;
}

QString LineSplitter::flush()
{
    const QString rest = decode(m_pending);
    m_pending.clear();
    return rest;
}

QString LineSplitter::decode(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
