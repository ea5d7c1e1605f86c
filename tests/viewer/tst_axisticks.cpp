// Round chart ticks for the analysis panel's axes.
#include "axisticks.h"

#include <QSet>
#include <QtTest>

#include <cmath>

class tst_AxisTicks : public QObject
{
    Q_OBJECT
private slots:
    void covering_data();
    void covering();
    void forCounts_data();
    void forCounts();
};

namespace {
// The labels a QValueAxis shows for these ticks.
QStringList labelsOf(const AxisTicks& ticks)
{
    QStringList labels;
    for (int i = 0; i < ticks.count; ++i) {
        // The divisor is at least 1, so a single tick yields first instead of a division by zero.
        const double value
            = ticks.first + i * (ticks.last - ticks.first) / std::max(1, ticks.count - 1);
        labels << QString::asprintf(qPrintable(ticks.labelFormat()), value);
    }
    return labels;
}
} // namespace

void tst_AxisTicks::covering_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("labels");

    // The labels fix the step, the decimals and both ends at once: with a step of 0.02 the first
    // multiple past 20.05 is 20.06.
    QTest::newRow("span 0.05") << 20.0 << 20.05
                               << QStringList { "20.00", "20.02", "20.04", "20.06" };
    QTest::newRow("span 0.3") << 20.0 << 20.3 << QStringList { "20.0", "20.1", "20.2", "20.3" };
    QTest::newRow("span 7") << 18.4 << 25.4 << QStringList { "18", "20", "22", "24", "26" };
    QTest::newRow("span 1234") << 0.0 << 1234.0 << QStringList { "0", "500", "1000", "1500" };
    // A range without width still needs distinct labels, so it is widened by 0.5 to each side.
    QTest::newRow("flat") << 20.0 << 20.0 << QStringList { "19.5", "20.0", "20.5" };
    QTest::newRow("flat at zero") << 0.0 << 0.0 << QStringList { "-0.5", "0.0", "0.5" };
    QTest::newRow("negative") << -12.3 << -6.3 << QStringList { "-14", "-12", "-10", "-8", "-6" };
    QTest::newRow("across zero") << -0.2 << 0.1 << QStringList { "-0.2", "-0.1", "0.0", "0.1" };
    QTest::newRow("swapped ends") << 20.3 << 20.0 << QStringList { "20.0", "20.1", "20.2", "20.3" };
    // Steps of 5 would have to run to 25 to cover 20.01. That makes six ticks, one more than
    // covering() allows, so the step grows to 10.
    QTest::newRow("step just above 5") << 0.0 << 20.01 << QStringList { "0", "10", "20", "30" };
}

void tst_AxisTicks::covering()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, labels);
    const AxisTicks ticks = AxisTicks::covering(low, high);
    QCOMPARE(labelsOf(ticks), labels);
    // The row with swapped ends passes the higher value first, hence min and max here.
    QVERIFY(ticks.first <= std::min(low, high) && ticks.last >= std::max(low, high));
    QVERIFY(ticks.count <= 5);
}

void tst_AxisTicks::forCounts_data()
{
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("labels");

    // Even without a count the axis runs from 0 to 1, so its ends never coincide.
    QTest::newRow("none") << 0 << QStringList { "0", "1" };
    QTest::newRow("1") << 1 << QStringList { "0", "1" };
    QTest::newRow("2") << 2 << QStringList { "0", "1", "2" };
    QTest::newRow("3") << 3 << QStringList { "0", "1", "2", "3" };
    // Steps of 1 would need six ticks, 0 to 5; steps of 2 reach 6 with four.
    QTest::newRow("5") << 5 << QStringList { "0", "2", "4", "6" };
    QTest::newRow("76800") << 76800 << QStringList { "0", "20000", "40000", "60000", "80000" };
}

void tst_AxisTicks::forCounts()
{
    QFETCH(int, most);
    QFETCH(QStringList, labels);
    const AxisTicks ticks = AxisTicks::forCounts(most);
    QCOMPARE(ticks.labelFormat(), QStringLiteral("%.0f"));
    QCOMPARE(labelsOf(ticks), labels);
}

// The ticks are plain numbers and texts, so no application object is created.
QTEST_APPLESS_MAIN(tst_AxisTicks)
#include "tst_axisticks.moc"
