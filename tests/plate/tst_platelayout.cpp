// The plate's geometry, range dragging and calibration as pure functions.
#include "calibration.h"
#include "platelayout.h"
#include "thermalimagedata.h"

#include <QtTest>

#include <cmath>

// Needed for these types to travel through addColumn and QFETCH. The macro specialises a Qt
// template, so it must stand outside any namespace.
Q_DECLARE_METATYPE(RangeDrag::Part)
Q_DECLARE_METATYPE(DisplayRange)

namespace {
// Temperatures are in tenths of a degree, so 350 stands for 35.0. Fields not set here keep the
// defaults of ThermalImageData.
ThermalImageData calibrated(qint16 highTemp, qint16 lowTemp, quint8 highLevel, quint8 lowLevel)
{
    ThermalImageData data;
    data.highTemp = highTemp;
    data.lowTemp = lowTemp;
    data.highLevel = highLevel;
    data.lowLevel = lowLevel;
    return data;
}
}

class tst_PlateLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void levelsAlongTheBar_data();
    void levelsAlongTheBar();
    void hit_data();
    void hit();
    void dragKeepsTheRangeOrdered_data();
    void dragKeepsTheRangeOrdered();
    void calibration_data();
    void calibration();
    void format_data();
    void format();
};

void tst_PlateLayout::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void tst_PlateLayout::levelsAlongTheBar_data()
{
    QTest::addColumn<int>("height");
    // A text line of 12 pixels leaves margins of 10 above and below. A height of 276 thus gives
    // exactly 256 rows; this one gives fewer rows than levels, 900 gives more.
    QTest::newRow("short bar") << 120;
    QTest::newRow("256 rows") << 256 + 20;
    QTest::newRow("tall bar") << 900;
}

void tst_PlateLayout::levelsAlongTheBar()
{
    QFETCH(int, height);
    const PlateLayout layout(QRect(0, 0, 120, height), 12);
    const QRect bar = layout.bar();
    QVERIFY(!layout.isNull());
    QCOMPARE(bar.top(), 10); // half a text line and a little
    QCOMPARE(layout.levelAtY(bar.top()), 255);
    QCOMPARE(layout.levelAtY(bar.bottom()), 0);
    // Positions beyond the bar hold at its end levels, so a drag may leave the bar without leaving
    // 0 to 255.
    QCOMPARE(layout.levelAtY(bar.top() - 50), 255);
    QCOMPARE(layout.levelAtY(bar.bottom() + 50), 0);
    // One above the highest level, so the first row passes whatever it holds.
    int previous = 256;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        const int level = layout.levelAtY(y);
        // Equal neighbours are allowed, since on the tall bar several rows share a level; on the
        // short one levels are skipped instead.
        QVERIFY(level <= previous); // hotter upwards
        previous = level;
    }
    // Where a level is drawn is where the mouse finds it again (once a level has a row).
    if (bar.height() >= 256) {
        for (int level : { 0, 1, 127, 254, 255 })
            QCOMPARE(layout.levelAtY(int(std::floor(layout.yOfLevel(level)))), level);
    }
    QVERIFY(layout.labelLeft() > bar.right() + PlateLayout::handleWidth);
}

void tst_PlateLayout::hit_data()
{
    // A bar from y = 10 to 265 (one row per level) at x = 8..29: level L on row 265 - L.
    QTest::addColumn<DisplayRange>("range");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<RangeDrag::Part>("part");
    using Part = RangeDrag::Part;
    const DisplayRange narrowed { 50, 200 }; // handles on rows 215 and 65
    QTest::newRow("top handle") << DisplayRange() << QPoint(35, 12) << Part::High;
    QTest::newRow("bottom handle") << DisplayRange() << QPoint(35, 262) << Part::Low;
    // Three rows below the handle's row 65 and far to the right of the bar: a handle can be taken
    // over the width of its label too, while the label column between the handles takes hold of
    // nothing.
    QTest::newRow("handle taken at its label") << narrowed << QPoint(80, 68) << Part::High;
    QTest::newRow("between handles") << narrowed << QPoint(20, 140) << Part::Window;
    QTest::newRow("bar above the span") << narrowed << QPoint(20, 30) << Part::High;
    QTest::newRow("bar below the span") << narrowed << QPoint(20, 250) << Part::Low;
    QTest::newRow("label column between handles") << narrowed << QPoint(80, 140) << Part::None;
    QTest::newRow("below everything") << narrowed << QPoint(20, 290) << Part::None;
    // The handles sit on rows 165 and 164, too close to tell apart by distance. The side of the
    // press decides, so that either one can still be pulled away from the other.
    QTest::newRow("handles together, upper half")
        << DisplayRange { 100, 101 } << QPoint(20, 163) << Part::High;
    QTest::newRow("handles together, lower half")
        << DisplayRange { 100, 101 } << QPoint(20, 167) << Part::Low;
}

void tst_PlateLayout::hit()
{
    QFETCH(DisplayRange, range);
    QFETCH(QPoint, pos);
    QFETCH(RangeDrag::Part, part);
    const PlateLayout layout(QRect(0, 0, 120, 276), 12);
    QCOMPARE(layout.bar(), QRect(8, 10, 22, 256));
    QCOMPARE(RangeDrag::hit(layout, range, pos), part);
}

void tst_PlateLayout::dragKeepsTheRangeOrdered_data()
{
    QTest::addColumn<RangeDrag::Part>("part");
    QTest::addColumn<DisplayRange>("start");
    QTest::addColumn<int>("steps"); // levels the mouse moves
    QTest::addColumn<DisplayRange>("expected");
    using Part = RangeDrag::Part;
    QTest::newRow("high down") << Part::High << DisplayRange() << -55 << DisplayRange { 0, 200 };
    QTest::newRow("high below low stops above it")
        << Part::High << DisplayRange { 50, 200 } << -400 << DisplayRange { 50, 51 };
    // Far more steps than there are levels: dragTo is handed 200 + 400 = 600 here and has to hold
    // the high end at 255.
    QTest::newRow("high above 255")
        << Part::High << DisplayRange { 50, 200 } << 400 << DisplayRange { 50, 255 };
    QTest::newRow("low up past high")
        << Part::Low << DisplayRange { 50, 200 } << 300 << DisplayRange { 199, 200 };
    QTest::newRow("low below 0") << Part::Low << DisplayRange { 50, 200 } << -300
                                 << DisplayRange { 0, 200 };
    QTest::newRow("window up") << Part::Window << DisplayRange { 50, 100 } << 30
                               << DisplayRange { 80, 130 };
    // The span keeps its width of 50 at the edge: the move is cut to 155 levels, which gives 205
    // to 255, instead of squeezing the range.
    QTest::newRow("window stops at the top")
        << Part::Window << DisplayRange { 50, 100 } << 999 << DisplayRange { 205, 255 };
    QTest::newRow("window stops at the bottom")
        << Part::Window << DisplayRange { 50, 100 } << -999 << DisplayRange { 0, 50 };
}

void tst_PlateLayout::dragKeepsTheRangeOrdered()
{
    QFETCH(RangeDrag::Part, part);
    QFETCH(DisplayRange, start);
    QFETCH(int, steps);
    QFETCH(DisplayRange, expected);
    const PlateLayout layout(QRect(0, 0, 120, 276), 12);
    // Take hold at the part's own place, so the press itself changes nothing.
    const int level = part == RangeDrag::Part::Low ? start.minV
        : part == RangeDrag::Part::High            ? start.maxV
                                                   : (start.minV + start.maxV) / 2;
    // x = 20 lies on the bar, and with 256 rows the floor of the level's position leads back to
    // the same level.
    const QPoint press(20, int(std::floor(layout.yOfLevel(level))));
    RangeDrag drag;
    QVERIFY(drag.begin(layout, part, start, press) == start);
    // The target is a level relative to the one pressed. A window of 50 to 100 is held at 75, so
    // 30 steps ask for level 105 and both ends move by 30.
    const DisplayRange result = drag.dragTo(layout.levelAtY(press.y()) + steps);
    QCOMPARE(result.minV, expected.minV);
    QCOMPARE(result.maxV, expected.maxV);
}

void tst_PlateLayout::calibration_data()
{
    QTest::addColumn<int>("highTemp");
    QTest::addColumn<int>("lowTemp");
    QTest::addColumn<int>("highLevel");
    QTest::addColumn<int>("lowLevel");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("celsius");
    QTest::newRow("top") << 350 << 200 << 255 << 0 << 255 << 35.0;
    QTest::newRow("bottom") << 350 << 200 << 255 << 0 << 0 << 20.0;
    // 20 + 15 * 128 / 255; the full digits are given because the test allows a difference of only
    // 1e-9.
    QTest::newRow("middle") << 350 << 200 << 255 << 0 << 128 << 27.529411764705884;
    // Calibration levels that do not span 0 to 255, with negative temperatures: level 200 is the
    // high point itself and must give exactly its -10.5.
    QTest::newRow("below zero") << -105 << -250 << 200 << 10 << 200 << -10.5;
}

void tst_PlateLayout::calibration()
{
    QFETCH(int, highTemp);
    QFETCH(int, lowTemp);
    QFETCH(int, highLevel);
    QFETCH(int, lowLevel);
    QFETCH(int, level);
    QFETCH(double, celsius);
    const Calibration calibration(
        calibrated(qint16(highTemp), qint16(lowTemp), quint8(highLevel), quint8(lowLevel)));
    QVERIFY(std::abs(calibration.celsiusAt(level) - celsius) < 1e-9);
    // Unit 1 is Fahrenheit and unit 0 Celsius; 35.0 must come out as 95.0.
    QVERIFY(std::abs(calibration.temperatureAt(level, 1) - (celsius * 1.8 + 32.0)) < 1e-9);
    QCOMPARE(calibration.temperatureAt(level, 0), calibration.celsiusAt(level));
}

void tst_PlateLayout::format_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QString celsius = QString::fromUtf8("\u2103");
    QTest::newRow("C") << "C" << 27.529 << "27.5" + celsius;
    // Same value, other decimal sign: the text follows the default locale, which the test sets for
    // each row.
    QTest::newRow("German") << "de_DE" << 27.529 << "27,5" + celsius;
    QTest::newRow("negative") << "C" << -10.5 << "-10.5" + celsius;
    // A value that is not finite keeps its unit but shows dashes for the number. It is what a
    // calibration with equal levels yields, as checked at the end of the test.
    QTest::newRow("equal levels give no number") << "C" << qInf() << "--" + celsius;
}

void tst_PlateLayout::format()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(plateTemperatureText(value, QString::fromUtf8("\u2103")), text);
    QLocale::setDefault(QLocale::c());
    // Equal calibration levels divide by zero: no crash, no number.
    const Calibration flat(calibrated(300, 200, 9, 9));
    QVERIFY(!std::isfinite(flat.celsiusAt(100)));
}

QTEST_GUILESS_MAIN(tst_PlateLayout)
#include "tst_platelayout.moc"
