/*
 * Checks how a temperature difference becomes a severity class, where 0 means no class. Qt Test
 * fills the threshold rows first, then runs the check once per row against the built-in tables.
 * The other tests cover a class set on the finding itself and a user table's trip through a JSON
 * file. They share no state, so each can run alone.
 */
#include "severity.h"

#include <QTemporaryDir>
#include <QtTest>

// The severity classes of the criteria tables at and around each threshold, in °C and °F, the
// class set by hand, and the user's own tables kept and read back.
class tst_Severity : public QObject
{
    Q_OBJECT

private slots:
    void classAtThresholds_data();
    void classAtThresholds();
    void byHandWins();
    void userTablesKept();
};

void tst_Severity::classAtThresholds_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("delta");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("expected");

    struct Row
    {
        const char* table;
        double deltaC;
        int expected;
    };
    // Values 0.1 apart straddle each threshold. The upper ones exclude their own value: 15.1 gives
    // 1 but 15.0 gives 3. The lowest includes it: 1.0 still gives 4 and 0.9 gives 0.
    const Row rows[] = {
        { "similar", 15.1, 1 },
        { "similar", 15.0, 3 },
        { "similar", 3.1, 3 },
        { "similar", 3.0, 4 },
        { "similar", 1.0, 4 },
        { "similar", 0.9, 0 },
        { "similar", -20.0, 0 },
        { "ambient", 40.1, 1 },
        { "ambient", 40.0, 2 },
        { "ambient", 20.1, 2 },
        { "ambient", 20.0, 3 },
        { "ambient", 10.1, 3 },
        { "ambient", 10.0, 4 },
        { "ambient", 1.0, 4 },
        { "ambient", 0.9, 0 },
    };
    // Each row is tested in both units with the same expected class, so 15.1 with unit 0 and 27.18
    // with unit 1 must both give 1.
    for (const Row& row : rows) {
        QTest::addRow("%s %.1f °C", row.table, row.deltaC)
            << row.table << row.deltaC << 0 << row.expected;
        // The same difference read in °F: 1.8 times as large.
        QTest::addRow("%s %.2f °F", row.table, row.deltaC * 1.8)
            << row.table << row.deltaC * 1.8 << 1 << row.expected;
    }
    // NaN compares false with every number, so it must end in class 0.
    QTest::newRow("not a number") << "similar" << qQNaN() << 0 << 0;
}

void tst_Severity::classAtThresholds()
{
    QFETCH(QString, table);
    QFETCH(double, delta);
    QFETCH(int, unit);
    QFETCH(int, expected);
    const CriteriaTable criteria = CriteriaTable::byId(CriteriaTable::all({}), table);
    // Catches a lookup that returned a different table before its classes are compared.
    QCOMPARE(criteria.id, table);
    QCOMPARE(criteria.classOf(delta, unit), expected);
    QCOMPARE(criteria.textOf(expected).isEmpty(), expected == 0);
}

void tst_Severity::byHandWins()
{
    const CriteriaTable similar = CriteriaTable::similarComponents();
    ShapeFinding finding;
    Severity computed = Severity::of(similar, finding, 16.0, true);
    QCOMPARE(computed.severityClass, 1);
    QVERIFY(!computed.byHand);
    QCOMPARE(computed.action, similar.textOf(1));

    // The same 16.0 that gave class 1 above must now yield to the finding's own class and action.
    finding.overrideClass = 4;
    finding.action = QStringLiteral("Tighten the clamp");
    const Severity byHand = Severity::of(similar, finding, 16.0, true);
    QCOMPARE(byHand.severityClass, 4);
    QVERIFY(byHand.byHand);
    QCOMPARE(byHand.action, QStringLiteral("Tighten the clamp"));

    // Without a ΔT (no reference shape) there is no computed class.
    QCOMPARE(Severity::of(similar, ShapeFinding(), 16.0, false).severityClass, 0);
}

void tst_Severity::userTablesKept()
{
    QTemporaryDir dir;
    // The kelvo folder does not exist yet, so saving has to create it.
    const QString path = dir.filePath("kelvo/criteria.json");
    CriteriaTable mine;
    mine.id = mine.name = QStringLiteral("Roof moisture");
    mine.against = CriteriaTable::Against::Ambient;
    // Given lowest first on purpose, to show the order is put right. The flag decides whether the
    // threshold itself counts: 2.0 gives 3, while 5.0 misses the second step and also gives 3.
    mine.steps
        = { { 2.0, true, 3, QStringLiteral("check") }, { 5.0, false, 1, QStringLiteral("open") } };
    QString error;
    QVERIFY2(CriteriaTable::saveUserTables(path, { mine }, &error), qPrintable(error));
    const QVector<CriteriaTable> read = CriteriaTable::loadUserTables(path);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().name, mine.name);
    QCOMPARE(read.first().against, CriteriaTable::Against::Ambient);
    // Read back highest threshold first, so the first step met is the most urgent.
    QCOMPARE(read.first().classOf(6.0), 1);
    QCOMPARE(read.first().classOf(5.0), 3);
    QCOMPARE(read.first().classOf(2.0), 3);
    QCOMPARE(read.first().classOf(1.9), 0);
    QCOMPARE(CriteriaTable::byId(CriteriaTable::all(read), mine.id).name, mine.name);

    CriteriaTable broken;
    // Input with neither a name nor a step must be refused, as must a named table whose threshold
    // is a string instead of a number.
    QVERIFY(!CriteriaTable::fromJson(QJsonObject { { "steps", QJsonArray {} } }, &broken, &error));
    QVERIFY(
        !CriteriaTable::fromJson(QJsonObject { { "name", "x" },
                                     { "steps", QJsonArray { QJsonObject { { "above", "5" } } } } },
            &broken, &error));
}

QTEST_GUILESS_MAIN(tst_Severity)
#include "tst_severity.moc"
