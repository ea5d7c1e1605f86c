// Spots, profiles, histograms and isotherms of a picture. Every answer is checked against a
// plain scan of the pixels' temperatures written here, not against the classes' own shortcuts
// over the levels.
#include "calibrationline.h"
#include "isotherm.h"
#include "pictureanalysis.h"
#include "shapestats.h"
#include "thermalimagedata.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace PictureAnalysis;

namespace {
// A picture of width x height levels and the temperatures the calibration line through
// (lowLevel, lowTemp) and (highLevel, highTemp), in tenths of a degree, gives them.
struct Picture
{
    int width = 0;
    int height = 0;
    // One byte per pixel, row after row: pixel (x, y) is at index y * width + x, the same index as
    // in temps.
    QByteArray levels;
    QVector<double> temps;
    ThermalImageData data;
};

// The default calibration runs from 20.0 to 35.0 degrees. The callback has to return 0 to 255: the
// stored byte would wrap beyond that while the temperature would not, and the two would disagree.
Picture makePicture(int width, int height, const std::function<int(int, int)>& level,
    qint16 lowTemp = 200, qint16 highTemp = 350)
{
    Picture p;
    p.width = width;
    p.height = height;
    // The ends of the calibration are levels 0 and 255, which is what lets the formula below
    // divide by a plain 255.
    p.data.lowLevel = 0;
    p.data.highLevel = 255;
    p.data.lowTemp = lowTemp;
    p.data.highTemp = highTemp;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int l = level(x, y);
            p.levels.append(char(l));
            // Level 170 gives (200 + 150 * 170 / 255) / 10 = 30.0 degrees. The divisor must stay a
            // double: in integers level 1 would add 150 / 255 = 0 and share level 0's temperature.
            p.temps.append((lowTemp + (highTemp - lowTemp) * l / 255.0) / 10.0);
        }
    }
    p.data.levels = p.levels;
    return p;
}

// The plain scan: hottest (or coldest) temperature, first in row order.
Spot scan(const Picture& p, bool hottest)
{
    // Relies on a default Spot being not found, so that the first pixel is taken whatever its
    // temperature. The strict comparisons then keep the earliest of equal pixels.
    Spot spot;
    for (int i = 0; i < p.temps.size(); ++i) {
        const double t = p.temps.at(i);
        if (!spot.found || (hottest ? t > spot.temperature : t < spot.temperature))
            spot = { true, QPoint(i % p.width, i / p.width), t };
    }
    return spot;
}
}

// QtTest carries column values as QVariant, so a type used in addColumn and QFETCH has to be
// declared as a metatype.
Q_DECLARE_METATYPE(Picture)
Q_DECLARE_METATYPE(ShapeGeometry)

class tst_PictureAnalysis : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs slots by name: it runs the _data slot first to fill the table, then the test
    // itself once per row.
    void spotsAgreeWithAScan_data();
    void spotsAgreeWithAScan();
    void hottestOfAShape_data();
    void hottestOfAShape();
    void profileIsTheLinesPixelSet_data();
    void profileIsTheLinesPixelSet();
    void histogramCountsEveryOccurringLevel();
    void unusableTemperatures();
    void isotherm_data();
    void isotherm();
    void isothermCountsAgreeWithAScan();
};

void tst_PictureAnalysis::spotsAgreeWithAScan_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::newRow("ramp") << makePicture(320, 240, [](int x, int y) { return (x + 2 * y) % 256; });
    QTest::newRow("uniform: the first pixel both") << makePicture(5, 4, [](int, int) { return 9; });
    // The two hot pixels are (4, 1) at index 10 and (1, 3) at index 19. Row order picks (4, 1); a
    // walk by columns would wrongly pick (1, 3).
    QTest::newRow("hot ties: first in row order") << makePicture(
        6, 5, [](int x, int y) { return (x == 4 && y == 1) || (x == 1 && y == 3) ? 200 : 50; });
    // Level 0 is 35.0 degrees here and the highest level present, 6 * 30 + 2 = 182 at (6, 2), is
    // the coldest. Taking the highest level for the hottest would fail this row.
    QTest::newRow("falling calibration: level 0 is hottest") << makePicture(
        7, 3, [](int x, int y) { return x * 30 + y; }, 350, 200);
    QTest::newRow("one pixel") << makePicture(1, 1, [](int, int) { return 77; });
    // Every level the same temperature: ties between levels, not only within one.
    QTest::newRow("flat calibration: the first pixel both") << makePicture(
        6, 5, [](int x, int y) { return 100 - x - 6 * y; }, 250, 250);
}

void tst_PictureAnalysis::spotsAgreeWithAScan()
{
    QFETCH(Picture, picture);
    // The census is taken from the raw level bytes, while the temperatures come per pixel. The
    // width is needed to turn an index back into a point.
    const Spots found = spots(census(picture.levels), picture.temps, picture.width);
    const Spot hot = scan(picture, true);
    const Spot cold = scan(picture, false);
    QVERIFY(found.hottest.found && found.coldest.found);
    QCOMPARE(found.hottest.pixel, hot.pixel);
    QCOMPARE(found.hottest.temperature, hot.temperature);
    QCOMPARE(found.coldest.pixel, cold.pixel);
    QCOMPARE(found.coldest.temperature, cold.temperature);
}

void tst_PictureAnalysis::hottestOfAShape_data()
{
    QTest::addColumn<ShapeGeometry>("shape");
    QTest::newRow("rectangle") << ShapeGeometry::rectangle(QPoint(10, 10), QPoint(40, 30));
    QTest::newRow("circle") << ShapeGeometry::circle(QPoint(100, 100), 25);
    // From start to end the line goes down the picture but leftwards within a row, so the first
    // pixel walked in a row is not the first in row order.
    QTest::newRow("line, drawn right to left")
        << ShapeGeometry::line(QPoint(300, 5), QPoint(20, 200));
    QTest::newRow("dot") << ShapeGeometry::dot(QPoint(7, 9));
}

void tst_PictureAnalysis::hottestOfAShape()
{
    QFETCH(ShapeGeometry, shape);
    // A picture with many equal maxima, so the order among equals matters.
    const Picture p = makePicture(320, 240, [](int x, int y) { return (x / 3 + y / 5) % 40; });
    const QVector<QPoint> pixels = ShapeMath::coveredPixels(shape, QSize(320, 240));
    const Spot found = hottestOf(pixels, p.temps, p.width);
    Spot expected;
    // -1 means nothing taken yet, so the first pixel is accepted without looking at the
    // temperature of the empty spot.
    int expectedIndex = -1;
    for (const QPoint& q : pixels) {
        const int index = q.y() * 320 + q.x();
        const double t = p.temps.at(index);
        // Among equal temperatures the lower picture index wins, not the earlier place in the
        // list, so the expected answer does not depend on the order in which coveredPixels returns
        // the pixels.
        if (expectedIndex < 0 || t > expected.temperature
            || (t == expected.temperature && index < expectedIndex)) {
            expected = { true, q, t };
            expectedIndex = index;
        }
    }
    QCOMPARE(found.pixel, expected.pixel);
    // The mark's value is the shape's High.
    QCOMPARE(found.temperature, ShapeStats::measure(shape, p.temps, QSize(320, 240)).high);
}

void tst_PictureAnalysis::profileIsTheLinesPixelSet_data()
{
    QTest::addColumn<ShapeGeometry>("line");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("length");
    // A line has one pixel per step of its longer axis plus the starting one: 300 - 20 + 1 = 281
    // points, while the distance between the end pixels is 280.
    QTest::newRow("across") << ShapeGeometry::line(QPoint(20, 100), QPoint(300, 100)) << 281
                            << 280.0;
    QTest::newRow("diagonal") << ShapeGeometry::line(QPoint(0, 0), QPoint(50, 50)) << 51
                              << std::sqrt(2.0) * 50;
    // The vertical axis is the longer one: 230 - 3 = 227 steps make 228 points. The length is
    // still the straight distance between the ends, about 227.02.
    QTest::newRow("steep, upwards")
        << ShapeGeometry::line(QPoint(10, 230), QPoint(13, 3)) << 228 << std::hypot(3.0, 227.0);
}

void tst_PictureAnalysis::profileIsTheLinesPixelSet()
{
    QFETCH(ShapeGeometry, line);
    QFETCH(int, points);
    QFETCH(double, length);
    const Picture p = makePicture(320, 240, [](int x, int y) { return (x * 7 + y * 3) % 256; });
    // The namespace has to be written out, because the variable of the same name already hides the
    // function in its own initialiser.
    const QVector<ProfilePoint> profile = PictureAnalysis::profile(line, p.temps, QSize(320, 240));
    // Must come before first() and last() below: a failed QCOMPARE leaves the function, so an
    // empty profile never reaches them.
    QCOMPARE(profile.size(), points);
    QCOMPARE(profile.first().distance, 0.0);
    QVERIFY(qAbs(profile.last().distance - length) < 1e-9);
    double low = profile.first().temperature;
    double high = low;
    for (int i = 0; i < profile.size(); ++i) {
        const ProfilePoint& point = profile.at(i);
        QCOMPARE(point.temperature, p.temps.at(point.pixel.y() * 320 + point.pixel.x()));
        // Strictly growing distances rule out doubled pixels and a profile that runs backwards.
        if (i > 0)
            QVERIFY(point.distance > profile.at(i - 1).distance);
        low = std::min(low, point.temperature);
        high = std::max(high, point.temperature);
    }
    // The shape's statistics over the same line must see the same pixels: equal extremes and an
    // equal count.
    const SelParam stats = ShapeStats::measure(line, p.temps, QSize(320, 240));
    QCOMPARE(high, stats.high);
    QCOMPARE(low, stats.low);
    QCOMPARE(stats.pixelCount, points);
    // A dot has no length to run along, so its profile is empty.
    QVERIFY(PictureAnalysis::profile(ShapeGeometry::dot(QPoint(1, 1)), p.temps, QSize(320, 240))
                .isEmpty());
}

void tst_PictureAnalysis::histogramCountsEveryOccurringLevel()
{
    // x / 2 + y runs from 0 to 398, so all 200 remainders occur and the levels are 20 to 219.
    // Levels outside that range must not get a bin.
    const Picture p = makePicture(320, 240, [](int x, int y) { return (x / 2 + y) % 200 + 20; });
    const QVector<HistogramBin> bins = histogram(census(p.levels), p.temps);
    // A double works as a key here because equal levels go through the same formula and give the
    // identical value.
    QHash<double, int> expected; // the plain count of each temperature
    for (double t : p.temps)
        ++expected[t];
    QCOMPARE(bins.size(), expected.size());
    int total = 0;
    for (int i = 0; i < bins.size(); ++i) {
        // value() gives 0 for a temperature that is not in the scan, so a bin with a wrong
        // temperature fails here through its count.
        QCOMPARE(bins.at(i).count, expected.value(bins.at(i).temperature));
        if (i > 0)
            QVERIFY(bins.at(i).temperature > bins.at(i - 1).temperature);
        total += bins.at(i).count;
    }
    QCOMPARE(total, 320 * 240);

    // Of a shape's pixels only.
    const QVector<QPoint> pixels
        = ShapeMath::coveredPixels(ShapeGeometry::circle(QPoint(60, 60), 20), QSize(320, 240));
    // The circle lies wholly inside the picture, and its covered pixels are counted through their
    // index at a width of 320.
    const QVector<HistogramBin> shapeBins = histogram(census(p.levels, 320, pixels), p.temps);
    int shapeTotal = 0;
    for (const HistogramBin& bin : shapeBins)
        shapeTotal += bin.count;
    QCOMPARE(shapeTotal, pixels.size());
}

void tst_PictureAnalysis::unusableTemperatures()
{
    // Negative temperatures are usable; an empty list, a NaN or an infinity makes the whole list
    // unusable.
    QVERIFY(temperaturesUsable({ 1.0, -3.5 }));
    QVERIFY(!temperaturesUsable({}));
    QVERIFY(!temperaturesUsable({ 1.0, std::numeric_limits<double>::quiet_NaN() }));
    QVERIFY(!temperaturesUsable({ std::numeric_limits<double>::infinity() }));
    // Equal calibration levels: no isotherm at all.
    ThermalImageData broken;
    // Two calibration points at the same level but at 20 and 30 degrees define no line: its slope
    // would divide by a level difference of zero.
    broken.lowLevel = broken.highLevel = 80;
    broken.lowTemp = 200;
    broken.highTemp = 300;
    // The mode is not Off and 25.0 lies between the two calibration temperatures, so it is the
    // calibration that leaves the isotherm inactive.
    const Isotherm isotherm(
        Isotherm::Mode::Above, 25.0, 0.0, kelvo::CalibrationLine(broken).levelTemperatures(0));
    QVERIFY(!isotherm.isActive());
}

void tst_PictureAnalysis::isotherm_data()
{
    // The number is cast to Isotherm::Mode: 0 is off, 1 above, 2 below, 3 between. The first two
    // thresholded modes read the low column and leave high at 0.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("firstLevel"); // the levels inside: firstLevel..lastLevel, -1 none
    QTest::addColumn<int>("lastLevel");
    // The default calibration: level L at 20 + 15 L / 255 degrees Celsius, 1/17 degree steps.
    QTest::newRow("above a level's temperature holds it") << 1 << 0 << 30.0 << 0.0 << 170 << 255;
    // Level 170 is exactly 30.0 degrees and drops out; level 171, at about 30.06, is the first one
    // inside.
    QTest::newRow("above a hair over a level leaves it out")
        << 1 << 0 << 30.01 << 0.0 << 171 << 255;
    QTest::newRow("below 21 holds level 17") << 2 << 0 << 21.0 << 0.0 << 0 << 17;
    // 22 degrees is level (22 - 20) * 17 = 34 and 25 degrees is level 85. Both ends belong to the
    // band, and typing them in reverse makes no difference.
    QTest::newRow("between, typed high first") << 3 << 0 << 25.0 << 22.0 << 34 << 85;
    QTest::newRow("Fahrenheit: above 86 (30 C)") << 1 << 1 << 86.0 << 0.0 << 170 << 255;
    // Thresholds beyond every level's temperature: nothing (or everything) is inside.
    QTest::newRow("above beyond the hottest level") << 1 << 0 << 99.0 << 0.0 << -1 << -1;
    QTest::newRow("above just over the hottest level") << 1 << 0 << 35.01 << 0.0 << -1 << -1;
    QTest::newRow("above below the coldest level") << 1 << 0 << -5.0 << 0.0 << 0 << 255;
    QTest::newRow("below beyond the coldest level") << 2 << 0 << 19.9 << 0.0 << -1 << -1;
    QTest::newRow("below beyond the hottest level") << 2 << 0 << 60.0 << 0.0 << 0 << 255;
    QTest::newRow("between, both beyond the hottest") << 3 << 0 << 60.0 << 40.0 << -1 << -1;
    QTest::newRow("between, around every level") << 3 << 0 << -10.0 << 60.0 << 0 << 255;
    // Level 34 is at 22.0 and level 35 at about 22.06, so this band falls into the gap between
    // them.
    QTest::newRow("between two levels' temperatures") << 3 << 0 << 22.01 << 22.05 << -1 << -1;
    QTest::newRow("off") << 0 << 0 << 25.0 << 30.0 << -1 << -1;
}

void tst_PictureAnalysis::isotherm()
{
    QFETCH(int, mode);
    QFETCH(int, unit);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, firstLevel);
    QFETCH(int, lastLevel);
    // 16 x 16 pixels hold the levels 0 to 255 once each, so the number of pixels inside equals the
    // number of levels inside.
    const Picture p = makePicture(16, 16, [](int x, int y) { return x + 16 * y; });
    const Isotherm isotherm(
        Isotherm::Mode(mode), low, high, kelvo::CalibrationLine(p.data).levelTemperatures(unit));
    // An isotherm that holds no level, such as one above 99 degrees, still counts as active.
    QCOMPARE(isotherm.isActive(), mode != 0);
    if (mode == 0)
        return;
    // The thresholds stay as typed, the lower first.
    QCOMPARE(isotherm.low(), mode == 3 ? std::min(low, high) : low);
    // With a single threshold, high() is expected to repeat the low one and not the unused second
    // argument.
    QCOMPARE(isotherm.high(), mode == 3 ? std::max(low, high) : low);
    // Levels 170 to 255 make 86. The -1 rows need their own case, since -1 - (-1) + 1 would give
    // 1.
    const int inside = firstLevel < 0 ? 0 : lastLevel - firstLevel + 1;
    for (int level = 0; level < 256; ++level)
        QCOMPARE(isotherm.contains(level), level >= firstLevel && level <= lastLevel);
    QCOMPARE(isotherm.count(census(p.levels).counts), inside);
    // The palette starts in a colour other than the painted one, so counting the painted colour
    // finds exactly the entries that paint() changed.
    QVector<QRgb> colours(256, qRgb(1, 2, 3));
    isotherm.paint(colours, qRgb(0, 255, 0));
    QCOMPARE(colours.count(qRgb(0, 255, 0)), inside);
}

void tst_PictureAnalysis::isothermCountsAgreeWithAScan()
{
    const Picture p = makePicture(320, 240, [](int x, int y) { return (x * x + y) % 256; });
    const auto levelTemps = kelvo::CalibrationLine(p.data).levelTemperatures(0);
    const LevelCensus all = census(p.levels);
    // The thresholds start below the coldest level (20) and end above the hottest (35). A step is
    // 0.37 * 17 = 6.29 levels, so over this range no threshold falls on a level's temperature and
    // rounding cannot decide a pixel.
    for (double typed = 19.0; typed <= 36.0; typed += 0.37) {
        const Isotherm above(Isotherm::Mode::Above, typed, 0.0, levelTemps);
        const Isotherm between(Isotherm::Mode::Between, typed - 2.0, typed, levelTemps);
        int aboveCount = 0;
        int betweenCount = 0;
        for (double t : p.temps) {
            aboveCount += t >= typed ? 1 : 0;
            betweenCount += t >= typed - 2.0 && t <= typed ? 1 : 0;
        }
        QCOMPARE(above.count(all.counts), aboveCount);
        QCOMPARE(between.count(all.counts), betweenCount);
    }
}

// The tests compute on plain data and colour values, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(tst_PictureAnalysis)
#include "tst_pictureanalysis.moc"
