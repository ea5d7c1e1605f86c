#include "reportgeometry.h"

#include <QtTest>

// The report's measures are integer arithmetic on the page and font sizes; these tables pin
// the truncations, the page split and the remarks box.
class tst_ReportGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fixedMeasures_data();
    void fixedMeasures();
    void tablePages_data();
    void tablePages();
    void remarkLines_data();
    void remarkLines();
    void remarksBox_data();
    void remarksBox();
    void picturePlace_data();
    void picturePlace();
    void columnWidths_data();
    void columnWidths();
    void colourScale_data();
    void colourScale();
    void infoValueRoom_data();
    void infoValueRoom();
};

namespace {
// A4 at 1200 dpi with 10 pt margins, and a 12 pt font of height 225 and line spacing 230.
ReportGeometry a4()
{
    return ReportGeometry(9583, 13699, 225, 230);
}

// Ten units per character, so widths are easy to follow.
int fixedWidth(const QString& text)
{
    return 10 * int(text.size());
}
}

void tst_ReportGeometry::fixedMeasures_data()
{
    QTest::addColumn<QVector<int>>("input"); // W, H, h, ls
    QTest::addColumn<QVector<int>>("expected"); // L, m, cw, x2, Rx, P
    QTest::newRow("A4 at 1200 dpi") << QVector<int> { 9583, 13699, 225, 230 }
                                    << QVector<int> { 450, 479, 8625, 4312, 9104, 25 };
    QTest::newRow("odd sizes truncate")
        << QVector<int> { 1999, 1001, 13, 15 } << QVector<int> { 26, 99, 1801, 900, 1900, 33 };
    QTest::newRow("font too large for one row keeps one")
        << QVector<int> { 1000, 1000, 200, 210 } << QVector<int> { 400, 50, 900, 450, 950, 1 };
}

void tst_ReportGeometry::fixedMeasures()
{
    QFETCH(QVector<int>, input);
    QFETCH(QVector<int>, expected);
    const ReportGeometry g(input[0], input[1], input[2], input[3]);
    const QVector<int> actual { g.lineHeight, g.margin, g.contentWidth, g.rightColumnX, g.rightEdge,
        g.rowsPerPage };
    QCOMPARE(actual, expected);
}

void tst_ReportGeometry::tablePages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QVector<int>>("rowsPerTablePage");
    QTest::newRow("no rows: page 1 only") << 0 << 1 << QVector<int> {};
    QTest::newRow("one row") << 1 << 2 << QVector<int> { 1 };
    QTest::newRow("one full page") << 25 << 2 << QVector<int> { 25 };
    QTest::newRow("one row over") << 26 << 3 << QVector<int> { 25, 1 };
    QTest::newRow("two hundred rows") << 200 << 9 << QVector<int>(8, 25);
}

void tst_ReportGeometry::tablePages()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(QVector<int>, rowsPerTablePage);
    const ReportGeometry g = a4();
    QCOMPARE(g.pageCount(rows), pages);
    QVector<int> actual;
    for (int page = 0; page < g.tablePageCount(rows); ++page)
        actual.append(g.rowsOnTablePage(rows, page));
    QCOMPARE(actual, rowsPerTablePage);
}

void tst_ReportGeometry::remarkLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("lines");
    // Content width 100: a run is cut when its first j characters are 10 or more.
    QTest::newRow("empty") << QString() << INT_MAX << 0;
    QTest::newRow("only line feeds") << QStringLiteral("\n\n\n") << INT_MAX << 0;
    QTest::newRow("one short line") << QStringLiteral("abc") << INT_MAX << 1;
    QTest::newRow("empty pieces count nothing") << QStringLiteral("ab\n\ncd\n") << INT_MAX << 2;
    // The whole piece is never measured, only its first length - 1 characters.
    QTest::newRow("exactly the width") << QString(10, 'x') << INT_MAX << 1;
    QTest::newRow("one character over") << QString(11, 'x') << INT_MAX << 2;
    QTest::newRow("two and a half widths") << QString(25, 'x') << INT_MAX << 3;
    QTest::newRow("cut exactly at the end") << QString(20, 'x') << INT_MAX << 2;
    QTest::newRow("counting stops where it no longer matters") << QString(95, 'x') << 4 << 4;
}

void tst_ReportGeometry::remarkLines()
{
    QFETCH(QString, text);
    QFETCH(int, stopAt);
    QFETCH(int, lines);
    QCOMPARE(countRemarkLines(text, 100, fixedWidth, stopAt), lines);
}

void tst_ReportGeometry::remarksBox_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("boxHeight");
    // yR = 12 x 450 + 115 = 5515, G = 5478, V = 13699 - 900 - 5478 - 5515 = 1806.
    QTest::newRow("no lines still one line high") << 0 << 230;
    QTest::newRow("two lines and one spare") << 2 << 690;
    QTest::newRow("room for seven lines") << 6 << 1610;
    QTest::newRow("too many: whole lines of the room") << 7 << 1610;
    QTest::newRow("far too many") << 500 << 1610;
}

void tst_ReportGeometry::remarksBox()
{
    QFETCH(int, lines);
    QFETCH(int, boxHeight);
    const ReportGeometry g = a4();
    QCOMPARE(g.remarksTop(), 5515);
    QCOMPARE(g.remarksRoom(), 1806);
    QCOMPARE(g.remarksBoxHeight(lines), boxHeight);
    // Counting may stop here: the box is already as high as the room allows.
    QCOMPARE(g.remarkLinesThatMatter(), 7);
}

void tst_ReportGeometry::picturePlace_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<QRect>("place");
    // W x G = 9583 x 5478; the top is yR + box + L = 5515 + box + 450.
    QTest::newRow("4:3 fills the height")
        << QSize(320, 240) << 230 << QRect(1139, 6195, 7304, 5478);
    QTest::newRow("wide fills the width") << QSize(1000, 100) << 690 << QRect(0, 6655, 9583, 958);
    QTest::newRow("small picture is enlarged")
        << QSize(4, 3) << 230 << QRect(1139, 6195, 7304, 5478);
    QTest::newRow("no picture") << QSize() << 230 << QRect();
}

void tst_ReportGeometry::picturePlace()
{
    QFETCH(QSize, picture);
    QFETCH(int, boxHeight);
    QFETCH(QRect, place);
    const ReportGeometry g = a4();
    QCOMPARE(g.pictureRect(picture, boxHeight), place);
    // The picture never reaches the page number.
    if (!place.isEmpty())
        QVERIFY(place.bottom() < g.pageHeight - g.lineHeight);
}

void tst_ReportGeometry::columnWidths_data()
{
    QTest::addColumn<QVector<int>>("weights");
    QTest::addColumn<QVector<int>>("widths");
    // cw = 8625: 2 x 8625 / 12 = 1437.5 and 3 x 8625 / 12 = 2156.25, truncated.
    QTest::newRow("the five measurement columns")
        << QVector<int> { 2, 3, 3, 2, 2 } << QVector<int> { 1437, 2156, 2156, 1437, 1437 };
    QTest::newRow("fewer columns share the width")
        << QVector<int> { 2, 3 } << QVector<int> { 3450, 5175 };
    QTest::newRow("zero weights give no width") << QVector<int> { 0, 0 } << QVector<int> { 0, 0 };
}

void tst_ReportGeometry::columnWidths()
{
    QFETCH(QVector<int>, weights);
    QFETCH(QVector<int>, widths);
    const ReportGeometry g = a4();
    QCOMPARE(g.columnWidths(weights), widths);
}

void tst_ReportGeometry::colourScale_data()
{
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QRect>("row");
    QTest::addColumn<QRect>("bar");
    // Labels 600 and 700 wide, a page number 300 wide; the gap is h / 2 = 112, the bar h high.
    QTest::newRow("under a 4:3 picture with a one-line remark")
        << QRect(1139, 6195, 7304, 5478) << QRect(1139, 11673, 7304, 450)
        << QRect(1851, 11785, 5780, 225);
    // The remarks fill their room: the picture ends on the bottom line, beside the page number.
    QTest::newRow("picture down to the bottom line")
        << QRect(1139, 7771, 7304, 5478) << QRect(1139, 13249, 7215, 450)
        << QRect(1851, 13361, 5691, 225);
    QTest::newRow("a wide picture stays inside the margins")
        << QRect(0, 6655, 9583, 958) << QRect(479, 7613, 8625, 450)
        << QRect(1191, 7725, 7101, 225);
    QTest::newRow("no picture, no scale") << QRect() << QRect() << QRect();
}

void tst_ReportGeometry::colourScale()
{
    QFETCH(QRect, picture);
    QFETCH(QRect, row);
    QFETCH(QRect, bar);
    const ReportGeometry g = a4();
    const QRect actualRow = g.colourScaleRow(picture, 300);
    QCOMPARE(actualRow, row);
    QCOMPARE(g.colourBarRect(actualRow, 600, 700), bar);
    if (row.isEmpty())
        return;
    // Never over the page number nor off the page.
    QVERIFY(row.top() + row.height() <= g.pageHeight);
    QVERIFY(!row.intersects(g.pageNumberRect(300)));
    // The high label fits between the bar and the row's end.
    QVERIFY(bar.left() + bar.width() + g.scaleGap() + 700 <= row.left() + row.width());
}

void tst_ReportGeometry::infoValueRoom_data()
{
    QTest::addColumn<int>("valueX");
    QTest::addColumn<int>("room");
    // x2 = 4312, a gap of h / 2 = 112 before it; Rx = 9104.
    QTest::newRow("left pair ends before the right-hand column") << 1500 << 2700;
    QTest::newRow("right pair ends at the right edge") << 5500 << 3604;
    QTest::newRow("no room left") << 4300 << 0;
}

void tst_ReportGeometry::infoValueRoom()
{
    QFETCH(int, valueX);
    QFETCH(int, room);
    QCOMPARE(a4().infoValueRoom(valueX), room);
}

QTEST_GUILESS_MAIN(tst_ReportGeometry)
#include "tst_reportgeometry.moc"
