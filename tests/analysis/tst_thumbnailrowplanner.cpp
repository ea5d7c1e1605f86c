#include "thumbnailrowplanner.h"

#include <QtTest>

using Step = ThumbnailRowPlanner::Step;

// A view: the first and last row on screen.
using View = QPair<int, int>;
Q_DECLARE_METATYPE(QList<View>)

class tst_ThumbnailRowPlanner : public QObject
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
    void sortFollowsTheShownRows();
    void rowAskedForSoon();

private:
    // Walks a list of rowCount rows as the thumbnail walk does until the planner stops: "L3"
    // row 3 loads, "D1" row 1 gives its picture up, "full" the walk waits for the view to move.
    // With complete, each row gets its picture at once; else it stays on its way.
    static QString walkOnce(
        ThumbnailRowPlanner* planner, int rowCount, QSet<int>* pictures, bool complete);
};

QString tst_ThumbnailRowPlanner::walkOnce(
    ThumbnailRowPlanner* planner, int rowCount, QSet<int>* pictures, bool complete)
{
    QStringList events;
    for (;;) {
        const Step step
            = planner->next(rowCount, [pictures](int row) { return pictures->contains(row); });
        if (step.kind == Step::Stop)
            break;
        if (step.dropped >= 0) {
            events << QStringLiteral("D%1").arg(step.dropped);
            pictures->remove(step.dropped);
        }
        if (step.kind != Step::Load)
            continue;
        events << QStringLiteral("L%1").arg(step.row);
        planner->loading(step.row);
        if (complete) {
            planner->settled(step.row);
            pictures->insert(step.row);
            planner->markShown(step.row);
        }
    }
    if (planner->isWaitingForRoom())
        events << QStringLiteral("full");
    return events.join(QLatin1Char(' '));
}

void tst_ThumbnailRowPlanner::walk_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QList<int>>("pictures"); // rows that hold a picture before the walk
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QList<View>>("views"); // the first starts the walk, each further one moves
    QTest::addColumn<QStringList>("expected"); // one walk per view

    QTest::newRow("under the capacity every row loads from the top")
        << 5 << 10 << QList<int>() << true << QList<View> { { 0, 2 } }
        << QStringList { "L0 L1 L2 L3 L4" };
    QTest::newRow("the walk starts on screen and wraps round")
        << 6 << 10 << QList<int>() << true << QList<View> { { 3, 4 } }
        << QStringList { "L3 L4 L5 L0 L1 L2" };
    QTest::newRow("nothing on screen starts at the top")
        << 3 << 10 << QList<int>() << true << QList<View> { { 0, -1 } }
        << QStringList { "L0 L1 L2" };
    QTest::newRow("rows holding a picture are passed")
        << 5 << 10 << QList<int> { 1, 3 } << true << QList<View> { { 0, 4 } }
        << QStringList { "L0 L2 L4" };
    QTest::newRow("the capacity stops the walk off screen")
        << 10 << 3 << QList<int>() << true << QList<View> { { 0, 1 } }
        << QStringList { "L0 L1 L2 full" };
    QTest::newRow("rows on their way count against the capacity")
        << 10 << 3 << QList<int>() << false << QList<View> { { 0, 4 } }
        << QStringList { "L0 L1 L2 full" };
    QTest::newRow("a row on screen never loses its picture to another")
        << 10 << 2 << QList<int>() << true << QList<View> { { 0, 4 } }
        << QStringList { "L0 L1 full" };
    // The rows that were on screen count as shown last, the top one most recently.
    QTest::newRow("rows scrolled to take the least recently shown pictures")
        << 10 << 3 << QList<int>() << true << QList<View> { { 0, 2 }, { 5, 6 } }
        << QStringList { "L0 L1 L2 full", "D2 L5 D1 L6 full" };
    QTest::newRow("a row still on screen keeps its picture")
        << 10 << 3 << QList<int>() << true << QList<View> { { 0, 2 }, { 2, 4 } }
        << QStringList { "L0 L1 L2 full", "D1 L3 D0 L4 full" };
    QTest::newRow("a row dropped and shown again loads again")
        << 6 << 2 << QList<int>() << true << QList<View> { { 0, 0 }, { 3, 3 }, { 1, 1 } }
        << QStringList { "L0 L1 full", "D1 L3 full", "D0 L1 full" };
}

void tst_ThumbnailRowPlanner::walk()
{
    QFETCH(int, rowCount);
    QFETCH(int, capacity);
    QFETCH(QList<int>, pictures);
    QFETCH(bool, complete);
    QFETCH(QList<View>, views);
    QFETCH(QStringList, expected);

    ThumbnailRowPlanner planner;
    planner.setCapacity(capacity);
    QSet<int> held(pictures.cbegin(), pictures.cend());
    QStringList walks;
    for (int n = 0; n < views.size(); ++n) {
        if (n == 0)
            planner.setVisibleRows(views.at(n).first, views.at(n).second);
        else
            planner.restart(views.at(n).first, views.at(n).second);
        walks << walkOnce(&planner, rowCount, &held, complete);
    }
    QCOMPARE(walks, expected);
    // The pictures held never exceed the capacity (those from elsewhere aside).
    QVERIFY(int(planner.shownRows().size()) <= capacity);
}

void tst_ThumbnailRowPlanner::sortFollowsTheShownRows()
{
    ThumbnailRowPlanner planner;
    planner.setCapacity(5);
    planner.setVisibleRows(0, -1);
    QSet<int> pictures;
    QCOMPARE(walkOnce(&planner, 5, &pictures, true), QStringLiteral("L0 L1 L2 L3 L4"));
    QCOMPARE(planner.shownRows(), std::list<int>({ 4, 3, 2, 1, 0 }));

    // Sorted the other way round; row 2 went, and rows 7 and 8 are on their way now.
    planner.rowsMoved([](int row) { return row == 2 ? -1 : 4 - row; }, { 7, 8 });
    QCOMPARE(planner.shownRows(), std::list<int>({ 0, 1, 3, 4 }));
    QVERIFY(planner.isLoading(7) && planner.isLoading(8) && !planner.isLoading(0));
    // So the least recently shown row is now row 4, the first to give its picture up.
    planner.restart(9, 9);
    QCOMPARE(planner.next(10, [](int row) { return row != 9; }).dropped, 4);

    // Two rows that land on one are shown once.
    planner.rowsMoved([](int) { return 0; }, {});
    QCOMPARE(planner.shownRows(), std::list<int>({ 0 }));
}

void tst_ThumbnailRowPlanner::rowAskedForSoon()
{
    ThumbnailRowPlanner planner;
    planner.setCapacity(2);
    planner.setVisibleRows(0, 1);
    QSet<int> pictures;
    QCOMPARE(walkOnce(&planner, 10, &pictures, true), QStringLiteral("L0 L1 full"));

    // Out of range, holding a picture or on its way: nothing to do.
    QCOMPARE(planner.soon(10, 10, false).kind, Step::Stop);
    QCOMPARE(planner.soon(-1, 10, false).kind, Step::Stop);
    QCOMPARE(planner.soon(1, 10, true).kind, Step::Stop);
    planner.loading(6);
    QCOMPARE(planner.soon(6, 10, false).kind, Step::Stop);
    planner.settled(6);

    // Past the capacity it takes the least recently shown picture, even one on screen.
    const Step step = planner.soon(7, 10, false);
    QCOMPARE(step.kind, Step::Load);
    QCOMPARE(step.row, 7);
    QCOMPARE(step.dropped, 0);
    QCOMPARE(planner.shownRows(), std::list<int>({ 1 }));
    // The least recently shown row itself, asked for again, drops nothing.
    planner.markShown(7);
    const Step again = planner.soon(1, 10, false);
    QCOMPARE(again.kind, Step::Load);
    QCOMPARE(again.dropped, -1);
}

QTEST_GUILESS_MAIN(tst_ThumbnailRowPlanner)
#include "tst_thumbnailrowplanner.moc"
