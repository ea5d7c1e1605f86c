// The information table of the shown shot without the window: the labels of the written rows,
// the values with their tips, and the width that shows every value whole.

#include "infotable.h"

#include "imageinfo.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

class tst_InfoTable : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfTheWrittenValues();
    void longerValuesWidenTheTable();
};

void tst_InfoTable::rowsOfTheWrittenValues()
{
    QTableWidget table;
    InfoTable::setUp(&table);
    QCOMPARE(table.rowCount(), int(ImageInfo::RowCount));
    int shown = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        QCOMPARE(table.isRowHidden(row), !ImageInfo::isWritten(row));
        QCOMPARE(table.item(row, 0)->text(), ImageInfo::label(row) + QStringLiteral(": "));
        QVERIFY(table.item(row, 1)->font().bold());
        if (!table.isRowHidden(row))
            shown += table.rowHeight(row);
    }
    // As high as the rows shown, no blank band below them.
    QCOMPARE(table.height(), shown + 2 * table.frameWidth());
    QCOMPARE(table.selectionMode(), QAbstractItemView::NoSelection);
}

void tst_InfoTable::longerValuesWidenTheTable()
{
    QTableWidget table;
    InfoTable::setUp(&table);
    QStringList texts;
    for (int row = 0; row < ImageInfo::RowCount; ++row)
        texts.append(QStringLiteral("value %1").arg(row));
    const int narrow = InfoTable::show(&table, texts);
    for (int row = 0; row < ImageInfo::RowCount; ++row) {
        const QString expected = ImageInfo::isWritten(row) ? texts.at(row) : QString();
        QCOMPARE(table.item(row, 1)->text(), expected);
        QCOMPARE(table.item(row, 1)->toolTip(), expected);
    }
    int written = 0;
    while (!ImageInfo::isWritten(written))
        ++written;
    texts[written] += QStringLiteral(" and a good deal more text than before");
    QVERIFY(InfoTable::show(&table, texts) > narrow);
}

QTEST_MAIN(tst_InfoTable)
#include "tst_infotable.moc"
