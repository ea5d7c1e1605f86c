#pragma once

// A PDF read back as a reader sees it, with poppler's command-line tools: its page count and
// information fields, each page's text, and each word with its box.

#include <QByteArray>
#include <QDebug>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace PdfReadback {

// Runs a tool to its end; false (with its error output as a warning) unless it ended with 0.
inline bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// The value of one line of pdfinfo ("Title", "Creator", "Pages"…); empty when there is none.
inline QString pdfInfoField(const QString& pdf, const QString& field)
{
    QByteArray info;
    if (!runTool(QStringLiteral("pdfinfo"), { pdf }, &info))
        return QString();
    const QRegularExpression line(
        QLatin1Char('^') + field + QStringLiteral(":\\s*(.*)$"), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info)).captured(1).trimmed();
}

// -1 when the file is no PDF poppler reads.
inline int pdfPageCount(const QString& pdf)
{
    bool ok = false;
    const int pages = pdfInfoField(pdf, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

// One page's text in its layout (pages count from 1).
inline QString pdfText(const QString& pdf, int page)
{
    QByteArray text;
    const QString number = QString::number(page);
    runTool(QStringLiteral("pdftotext"), { "-layout", "-f", number, "-l", number, pdf, "-" }, &text);
    return QString::fromUtf8(text);
}

struct Word
{
    QString text;
    QRectF box; // in points from the page's top left
};

// The words of one page with their boxes, as pdftotext -bbox finds them.
inline QVector<Word> pdfWords(const QString& pdf, int page)
{
    QByteArray html;
    const QString number = QString::number(page);
    if (!runTool(QStringLiteral("pdftotext"), { "-bbox", "-f", number, "-l", number, pdf, "-" },
            &html))
        return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)"
        "</word>"));
    QVector<Word> words;
    for (auto it = word.globalMatch(QString::fromUtf8(html)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        // The escapes of the tool's XHTML output; the ampersand last, so "&amp;lt;" stays "&lt;".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({ text, QRectF(topLeft, bottomRight) });
    }
    return words;
}

} // namespace PdfReadback
