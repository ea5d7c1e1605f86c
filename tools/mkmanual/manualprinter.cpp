#include "manualprinter.h"

#include "manualdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QDebug>

namespace {
const QColor ruleColour(0xd9, 0x48, 0x0f);
const QColor footerColour(0x5f, 0x6b, 0x7a);

double millimetres(double mm, int dpi)
{
    return mm * dpi / 25.4;
}

// The top of each line of a block, in document coordinates.
QVector<double> lineTops(const QTextDocument* document, const QTextBlock& block)
{
    QVector<double> tops;
    const QRectF box = document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i)
        tops.append(box.top() + layout->lineAt(i).y());
    return tops;
}

// Editing a laid-out document can leave the layout of the blocks after the edit stale (the
// lines of later blocks go missing): lay out everything from the edit on anew.
void relayoutFrom(QTextDocument* document, int position)
{
    document->markContentsDirty(position, document->characterCount() - position);
}

int pageOf(double y, double pageHeight)
{
    return int(y / pageHeight);
}

int firstLinePage(const QTextDocument* document, const QTextBlock& block, double pageHeight)
{
    const QVector<double> tops = lineTops(document, block);
    return tops.isEmpty() ? -1 : pageOf(tops.first() + 1, pageHeight);
}

int lastLinePage(const QTextDocument* document, const QTextBlock& block, double pageHeight)
{
    const QVector<double> tops = lineTops(document, block);
    return tops.isEmpty() ? -1 : pageOf(tops.last() + 1, pageHeight);
}
}

QSizeF ManualPrinter::contentSize(const QPagedPaintDevice& device)
{
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    return QSizeF(device.width() - millimetres(margins.left + margins.right, dpiX),
        device.height() - millimetres(margins.top + margins.bottom, dpiY));
}

void ManualPrinter::paginate(ManualDocument& manual, double pageHeight, int dpiY)
{
    // A heading, a picture or an introducing paragraph that ends a page while what it belongs
    // to starts the next moves to the next page, with the headings right above it. A table or
    // an example shorter than half a page that would be cut moves to the next page whole.
    QTextDocument* document = manual.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();

    // Sets a page break before the run of keep-with-next blocks that ends right before first,
    // or else before first (or the table frame that starts with it). Nothing when that is at
    // the top of a page already.
    const auto breakBefore = [&](const QTextBlock& first, QTextFrame* frame) {
        QTextBlock start = first;
        while (start.previous().isValid() && ManualDocument::keepsWithNext(start.previous())
            && !QTextCursor(start.previous()).currentTable())
            start = start.previous();
        const bool moveFrame = frame && start == first;
        const QVector<double> tops = lineTops(document, start);
        if (tops.isEmpty())
            return;
        // Format lengths are in 96 dpi pixels, positions in the device's.
        const double above = moveFrame ? 0 : start.blockFormat().topMargin() * dpiY / 96.0;
        const double top
            = moveFrame ? layout->frameBoundingRect(frame).top() : tops.first() - above;
        if (top - pageOf(top + 1, pageHeight) * pageHeight < 1)
            return; // already at the top of a page: more than a page long, leave it
        if (moveFrame) {
            QTextFrameFormat format = frame->frameFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            frame->setFrameFormat(format);
        } else {
            QTextBlockFormat format = start.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(start).setBlockFormat(format);
        }
        relayoutFrom(document, start.position());
    };

    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            // Met at its first cell; its other cells are passed over.
            const QRectF box = layout->frameBoundingRect(table);
            if (box.height() < pageHeight / 2
                && pageOf(box.top() + 1, pageHeight) != pageOf(box.bottom() - 1, pageHeight))
                breakBefore(block, table);
            block = document->findBlock(table->lastPosition());
            continue;
        }
        if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) {
            QTextBlock last = block;
            while (last.next().isValid()
                && last.next().blockFormat().hasProperty(QTextFormat::BlockCodeFence))
                last = last.next();
            const QVector<double> firstTops = lineTops(document, block);
            const QVector<double> lastTops = lineTops(document, last);
            if (!firstTops.isEmpty() && !lastTops.isEmpty()
                && lastTops.last() - firstTops.first() < pageHeight / 2
                && pageOf(firstTops.first() + 1, pageHeight)
                    != pageOf(lastTops.last() + 1, pageHeight))
                breakBefore(block, nullptr);
            block = last;
            continue;
        }
        const QTextBlock next = block.next();
        if (!ManualDocument::keepsWithNext(block) || !next.isValid())
            continue;
        if (lastLinePage(document, block, pageHeight) == firstLinePage(document, next, pageHeight))
            continue;
        breakBefore(next, nullptr);
    }
}

void ManualPrinter::numberContents(ManualDocument& manual, double pageHeight)
{
    QTextDocument* document = manual.document();
    const QVector<ManualDocument::ContentsEntry> entries = manual.contentsEntries();
    if (entries.isEmpty())
        return;
    for (const ManualDocument::ContentsEntry& entry : entries) {
        const int page = firstLinePage(document, entry.heading, pageHeight) + 1;
        QTextCursor cursor(entry.entry);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\t%1").arg(page));
    }
    relayoutFrom(document, entries.first().entry.position());
}

bool ManualPrinter::print(ManualDocument& manual, QPagedPaintDevice* device, const QString& footer)
{
    QTextDocument* document = manual.document();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const QSizeF content = contentSize(*device);
    const QPointF origin(millimetres(margins.left, dpiX), millimetres(margins.top, dpiY));

    document->setPageSize(content);
    paginate(manual, content.height(), dpiY);
    numberContents(manual, content.height());
    const int pageCount = document->pageCount();

    QPainter painter;
    if (!painter.begin(device))
        return false;
    QFont footerFont(QStringLiteral("DejaVu Sans"));
    footerFont.setPointSizeF(8);
    const double footerTop = origin.y() + content.height() + millimetres(7, dpiY);
    const double footerHeight = millimetres(6, dpiY);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.palette.setColor(QPalette::Dark, ruleColour); // the rule under chapter headings
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !device->newPage())
            return false;
        const double pageTop = page * content.height();
        painter.save();
        painter.translate(origin.x(), origin.y() - pageTop);
        // A little room at the sides for table borders that sit on the edge.
        context.clip = QRectF(-millimetres(1, dpiX), pageTop,
            content.width() + millimetres(2, dpiX), content.height());
        painter.setClipRect(context.clip);
        document->documentLayout()->draw(&painter, context);
        painter.restore();

        painter.save();
        painter.setPen(QPen(ruleColour, millimetres(0.25, dpiY)));
        painter.drawLine(
            QPointF(origin.x(), footerTop), QPointF(origin.x() + content.width(), footerTop));
        painter.setFont(footerFont);
        painter.setPen(footerColour);
        const QRectF footerBox(
            origin.x(), footerTop + millimetres(1, dpiY), content.width(), footerHeight);
        painter.drawText(footerBox, Qt::AlignLeft | Qt::AlignVCenter, footer);
        painter.drawText(footerBox, Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount));
        painter.restore();
    }
    return painter.end();
}
