/*
 * Lays out a two-column table of labels and values once, then only rewrites the values for each
 * shot. setUp must run before show, which fills the items setUp created and passes over missing
 * ones. Rows keep their ImageInfo index throughout: unwritten ones are hidden, not left out, so
 * row numbers match the positions in the texts.
 */
#include "infotable.h"

#include "imageinfo.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace InfoTable {

namespace {

void setUpItems(QTableWidget* table)
{
    for (int row = 0; row < ImageInfo::RowCount; ++row) {
        auto* label = new QTableWidgetItem(QStringLiteral("%1: ").arg(ImageInfo::label(row)));
        label->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
        table->setItem(row, 0, label);

        auto* value = new QTableWidgetItem(QString());
        QFont font = value->font();
        font.setWeight(QFont::Bold);
        value->setFont(font);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
        table->setItem(row, 1, value);
        // "Version" and "ID" are never written.
        table->setRowHidden(row, !ImageInfo::isWritten(row));
    }
}

// As high as its rows, in any font: a blank band below them would cost the panel height it
// lacks on a 1280 x 800 screen.
void fitHeightToRows(QTableWidget* table)
{
    // Counts the frame's top and bottom edge, then the visible rows: with no frame, ten shown rows
    // of 20 pixels give 200.
    int height = 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            height += table->rowHeight(row);
    }
    table->setFixedHeight(height);
}

} // namespace

void setUp(QTableWidget* table)
{
    table->setRowCount(ImageInfo::RowCount);
    table->setColumnCount(2);

    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(true);
    header->hide();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionsClickable(false);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setFrameShape(QFrame::NoFrame);
    // One line per value: a wrapped value would show only its last line in the row's height.
    table->setWordWrap(false);

    // The order matters: items and hidden rows must be in place before the sizes are worked out,
    // and the row heights must be final before they are added up.
    setUpItems(table);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    fitHeightToRows(table);
}

int show(QTableWidget* table, const QStringList& texts)
{
    int widest = 0;
    for (int row = 0; row < ImageInfo::RowCount; ++row) {
        if (!ImageInfo::isWritten(row))
            continue;
        if (QTableWidgetItem* value = table->item(row, 1)) {
            // value() gives an empty string past the end of texts, so a short or empty list clears
            // the remaining rows instead of leaving the previous shot's values.
            value->setText(texts.value(row));
            value->setToolTip(texts.value(row));
            // Measured in the item's own bold font, as the table's regular font would usually come
            // out too narrow.
            widest = qMax(widest, QFontMetrics(value->font()).horizontalAdvance(texts.value(row)));
        }
    }
    // Four average characters are added as room around the text: a label column of 80, a widest
    // value of 120 and an average of 7 give 80 + 120 + 28 = 228.
    return table->columnWidth(0) + widest + 4 * table->fontMetrics().averageCharWidth();
}

}
