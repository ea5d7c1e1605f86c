/*
 * Makes a report of one or more shots in memory and then writes it to disk in one step. write()
 * chooses the format from the file name, has render() build the bytes and passes them to the
 * atomic writer only if there are any. render() lets a ReportDocument lay out the content, then
 * either paints its pages into a PDF or saves its text document as OpenDocument. The error text
 * and the missing characters are reset at each write() and describe the last one.
 */
#include "photoreport.h"

#include "atomicfilewriter.h"
#include "reportdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocumentWriter>

PhotoReport::Format PhotoReport::formatOf(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".odt"), Qt::CaseInsensitive) ? Format::Odt
                                                                         : Format::Pdf;
}

bool PhotoReport::write(const QString& fileName, const ReportInput& input)
{
    return write(fileName, QVector<ReportInput> { input });
}

QString PhotoReport::documentTitle(const QVector<ReportInput>& shots)
{
    if (shots.size() == 1)
        return shots.first().infoText(ImageInfo::FileNameRow);
    return QCoreApplication::translate("Widget", "Photo report of %1 shots").arg(shots.size());
}

QString PhotoReport::missingFontText(const QString& missing)
{
    if (missing.isEmpty())
        return QString();
    const int shown = 12;
    // A long list is cut to its first 12 characters and an ellipsis: 15 missing characters show as
    // 12 followed by "…".
    QString characters = missing.left(shown);
    if (missing.size() > shown)
        characters += QChar(0x2026);
    return QCoreApplication::translate(
        "Report", "No installed font shows these characters; the report prints them as boxes: %1")
        .arg(characters);
}

bool PhotoReport::write(const QString& fileName, const QVector<ReportInput>& shots)
{
    m_errorString.clear();
    m_missing.clear();
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    // This only records the state of the folder for fileOpened(); whether the write succeeds is
    // decided further down.
    m_fileOpened = folder.isDir() && folder.isWritable();

    // The whole document is made in memory first: the PDF engine does not check its writes, so
    // it never writes to the disk itself. The writer checks every byte and replaces the old file
    // only once the new one is complete on the disk.
    const QByteArray document
        = render(shots, m_details, formatOf(fileName), &m_errorString, &m_missing);
    if (document.isEmpty())
        return false;
    return kelvo::writeFileAtomically(fileName, document, &m_errorString);
}

QByteArray PhotoReport::render(const QVector<ReportInput>& shots, const ReportDetails& details,
    Format format, QString* error, QString* missing)
{
    if (shots.isEmpty()) {
        if (error)
            *error = QStringLiteral("No shot to report");
        return QByteArray();
    }

    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    {
        // The document is laid out for an A4 page in both formats.
        QByteArray pdfScratch;
        QBuffer scratch(&pdfScratch);
        scratch.open(QIODevice::WriteOnly);
        // ReportDocument needs a paged device to measure its text, so the PDF writer exists for
        // OpenDocument too. Its output then goes to the scratch buffer, which keeps PDF bytes out
        // of the document.
        QPdfWriter writer(format == Format::Pdf ? static_cast<QIODevice*>(&buffer) : &scratch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(documentTitle(shots));
        writer.setCreator(ReportDocument::programLine());
        // Declared after the writer and so destroyed before it: the layout keeps a pointer to the
        // writer as its paint device.
        ReportDocument report(shots, details, &writer);
        if (missing)
            *missing = report.missingCharacters();
        if (format == Format::Pdf) {
            QPainter painter;
            if (painter.begin(&writer)) {
                made = report.paint(painter, writer);
                // end() comes first in the expression so that it runs even when painting failed;
                // the result is good only if both succeeded.
                made = painter.end() && made;
            }
        } else {
            report.document().setMetaInformation(
                QTextDocument::DocumentTitle, documentTitle(shots));
            QTextDocumentWriter odt(&buffer, "odf");
            made = odt.write(&report.document());
        }
    }
    buffer.close();
    if (!made || document.isEmpty()) {
        if (error)
            *error = QStringLiteral("The report could not be made");
        return QByteArray();
    }
    return document;
}
