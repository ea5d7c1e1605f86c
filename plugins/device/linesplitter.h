#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts the byte stream of the camera into text lines. A line ends at "\n" (a "\r" before it is
// dropped); empty lines are skipped. A line that grows past maxLineLength without an end is cut
// there, so a stream without line ends cannot fill the memory.
class LineSplitter
{
public:
    static constexpr int maxLineLength = 4096;

    // The lines completed by these bytes, in order.
    QStringList feed(const QByteArray& bytes);
    // The text received after the last line end; the splitter is empty afterwards.
    QString flush();

private:
    static QString decode(QByteArray line);

    QByteArray m_pending;
};
