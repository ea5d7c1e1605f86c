#pragma once

#include "reportdetails.h"
#include "reportinput.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

class QPagedPaintDevice;
class QTextTable;

// The one report document of Kelvo: the window's Export and report of a selection and
// kelvo-export's --pdf and --report all build it from the same inputs (the shots, the details,
// the language). The content is a QTextDocument laid out for the page it is printed on, so that
// a remark of any length, the measurement table and the findings flow onto further pages; the
// PDF writer paints it page by page under a header and over a footer, and the OpenDocument
// writer saves the same document.
//
// A document of several shots opens with a cover page (the details, the logo, a summary of the
// findings); each shot's section starts on a page of its own.
class ReportDocument
{
public:
    // Lays the document out for device's paintable area less the header and the footer; the
    // device is also where fonts are measured. Needs a QGuiApplication.
    ReportDocument(
        const QVector<ReportInput>& shots, const ReportDetails& details, QPagedPaintDevice* device);

    QTextDocument& document() { return m_document; }
    int pageCount() const { return m_document.pageCount(); }

    // Paints every page on a painter active on the device given to the constructor, starting a
    // new page between them. False when the device refused a new page.
    bool paint(QPainter& painter, QPagedPaintDevice& device);

    // Characters of the document's texts that no installed font shows, each once, in the order
    // first met; such text prints as empty boxes.
    QString missingCharacters() const;

    // "Kelvo 1.03": the program as every page's footer and the document's creator name it.
    static QString programLine();

private:
    void addCover(const QVector<ReportInput>& shots);
    void addDetails(bool withLogo);
    void addFindingsSummary(const QVector<ReportInput>& shots);
    void addShot(const ReportInput& input, bool onNewPage);
    void addInformation(const ReportInput& input);
    void addRemarks(const ReportInput& input);
    void addPicture(const ReportInput& input);
    void addColourScale(const ReportInput& input);
    void addMeasurements(const ReportInput& input);
    void addFindings(const ReportInput& input);

    void addHeading(const QString& text, bool onNewPage = false);
    void addParagraph(const QString& text);
    // A table of label and value pairs, two pairs a row, without lines.
    void addPairs(const QVector<QPair<QString, QString>>& pairs);
    // A ruled table with a header row repeated on every page it spans.
    QTextTable* addRuledTable(const QStringList& titles, const QVector<int>& weights);
    // A picture of size (in 1/96 inch) placed at the cursor, kept in the document as a resource.
    void insertImage(const QImage& image, const QSizeF& size);
    void endTable();

    void paintHeader(QPainter& painter, const QRectF& area) const;
    void paintFooter(QPainter& painter, const QRectF& area, int page) const;

    ReportDetails m_details;
    QString m_language;
    QTextDocument m_document;
    QTextCursor m_cursor;
    QFont m_base;
    QFont m_small;
    QRectF m_body; // where the document's pages go, in device units
    QRectF m_header;
    QRectF m_footer;
    qreal m_pxPerInch96 = 1.0; // device units per 1/96 inch
    int m_images = 0;
};
