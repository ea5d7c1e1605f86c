/*
 * Checks, case by case, how long ApplyRounds::waitMs asks to wait before the next round, given
 * whether one has run, how long ago, and whether more rows are coming.
 */
#include "applyrounds.h"

#include <QtTest>

class tst_ApplyRounds : public QObject
{
    Q_OBJECT

private slots:
    void waitMs_data();
    void waitMs();
};

void tst_ApplyRounds::waitMs_data()
{
    QTest::addColumn<bool>("hadRound");
    QTest::addColumn<int>("sinceLastRoundMs");
    QTest::addColumn<bool>("moreOnTheWay");
    QTest::addColumn<int>("expected");
    QTest::newRow("the first round at once") << false << 0 << true << 0;
    QTest::newRow("the last rows at once") << true << 2 << false << 0;
    // Only the rest of the pace is waited for, as 5 ms of it have already gone.
    QTest::newRow("paced while more come") << true << 5 << true << ApplyRounds::paceMs - 5;
    QTest::newRow("just begun") << true << 0 << true << ApplyRounds::paceMs;
    // Expects 0, not a negative wait; this holds only while paceMs is at most 40.
    QTest::newRow("the pace has passed") << true << 40 << true << 0;
}

void tst_ApplyRounds::waitMs()
{
    QFETCH(bool, hadRound);
    QFETCH(int, sinceLastRoundMs);
    QFETCH(bool, moreOnTheWay);
    QFETCH(int, expected);
    QCOMPARE(ApplyRounds::waitMs(hadRound, sinceLastRoundMs, moreOnTheWay), expected);
}

QTEST_GUILESS_MAIN(tst_ApplyRounds)
#include "tst_applyrounds.moc"
