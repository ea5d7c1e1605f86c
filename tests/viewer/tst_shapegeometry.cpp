// Shape geometry, statistics and hit-testing as pure functions over picture pixels.
#include "shapegeometry.h"
#include "shapepainter.h"
#include "shapestats.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

using Points = QVector<QPoint>;
Q_DECLARE_METATYPE(ShapeGeometry)
Q_DECLARE_METATYPE(std::optional<ShapeGeometry>)
Q_DECLARE_METATYPE(ShapeRecord)

namespace {
// The valid pixels run from (0, 0) to (319, 239); the edge cases in the tables below are built on
// these limits.
const QSize picture(320, 240);

// Takes a copy and orders it by row, then by column, so two pixel sets can be compared whatever
// order they were produced in.
Points sorted(Points points)
{
    std::sort(points.begin(), points.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return points;
}

// Every pixel of the picture whose centre distance from c is at most r, found the slow way.
int circleCount(QPoint c, int r, QSize size)
{
    // Compares squared distances in integers, so no rounding can move a pixel across the rim. Only
    // pixels inside size are visited, which cuts off a circle that reaches over the edge.
    int n = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            n += (x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) <= r * r;
    return n;
}
}

class tst_ShapeGeometry : public QObject
{
    Q_OBJECT
private slots:
    void bresenham_data();
    void bresenham();
    void coveredPixels_data();
    void coveredPixels();
    void fromDrag_data();
    void fromDrag();
    void movedBy_data();
    void movedBy();
    void measureMatchesCoveredPixels_data();
    void measureMatchesCoveredPixels();
    void measureRejectsShortTemperatures();
    void pick_data();
    void pick();
    void placed_data();
    void placed();
};

// The expected points are listed in walking order from a to b, because the test compares them
// unsorted.
void tst_ShapeGeometry::bresenham_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<Points>("expected");
    QTest::newRow("single pixel") << QPoint(4, 4) << QPoint(4, 4) << Points { { 4, 4 } };
    QTest::newRow("horizontal") << QPoint(2, 3) << QPoint(5, 3)
                                << Points { { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 } };
    QTest::newRow("vertical upwards")
        << QPoint(1, 3) << QPoint(1, 0) << Points { { 1, 3 }, { 1, 2 }, { 1, 1 }, { 1, 0 } };
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3)
                              << Points { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
    // The ideal line rises a third of a pixel per column: y is 0.33 at x = 1 and rounds to 0, 0.67
    // at x = 2 and rounds to 1.
    const Points shallow { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 2 }, { 6, 2 } };
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(6, 2) << shallow;
    // Here the walk goes by rows, and x falls by 0.4 per row: 1.6 rounds to 2, 1.2 and 0.8 to 1,
    // 0.4 to 0.
    const Points steep { { 2, 5 }, { 2, 4 }, { 1, 3 }, { 1, 2 }, { 0, 1 }, { 0, 0 } };
    QTest::newRow("steep backwards") << QPoint(2, 5) << QPoint(0, 0) << steep;
}

void tst_ShapeGeometry::bresenham()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(Points, expected);
    const Points points = ShapeMath::bresenham(a, b);
    QCOMPARE(points, expected);
    // The line is one connected chain of 8-neighbours without doubled pixels.
    for (int i = 1; i < points.size(); ++i) {
        // A null step would be a doubled pixel, and a step of more than 1 on either axis a gap in
        // the chain.
        const QPoint step = points[i] - points[i - 1];
        QVERIFY(std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1 && !step.isNull());
    }
}

void tst_ShapeGeometry::coveredPixels_data()
{
    QTest::addColumn<ShapeGeometry>("shape");
    QTest::addColumn<Points>("expected");
    QTest::newRow("dot") << ShapeGeometry::dot({ 7, 9 }) << Points { { 7, 9 } };
    QTest::newRow("rectangle, corners both included, any order")
        << ShapeGeometry::rectangle({ 3, 2 }, { 1, 1 })
        << Points { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 } };
    // The diagonal neighbours have a squared distance of 2, more than the squared radius of 1, so
    // just the centre and its four direct neighbours remain.
    QTest::newRow("circle of radius 1") << ShapeGeometry::circle(
        { 5, 5 }, 1) << Points { { 5, 4 }, { 4, 5 }, { 5, 5 }, { 6, 5 }, { 5, 6 } };
    // Column 0 and rows 0 and 1 are what is left after clipping; the pixels at negative
    // coordinates are dropped, not moved to the edge.
    QTest::newRow("rectangle over the corner keeps the inside")
        << ShapeGeometry::rectangle({ -2, -2 }, { 0, 1 }) << Points { { 0, 0 }, { 0, 1 } };
    QTest::newRow("line leaving the picture")
        << ShapeGeometry::line({ 318, 0 }, { 321, 0 }) << Points { { 318, 0 }, { 319, 0 } };
}

void tst_ShapeGeometry::coveredPixels()
{
    QFETCH(ShapeGeometry, shape);
    QFETCH(Points, expected);
    // Both sides are sorted, so this checks which pixels are covered and how often, but not the
    // order they come in.
    QCOMPARE(sorted(ShapeMath::coveredPixels(shape, picture)), sorted(expected));
}

void tst_ShapeGeometry::fromDrag_data()
{
    // The number is cast to ShapeKind: 1 is a dot, 2 a line, 3 a rectangle, 4 a circle.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<std::optional<ShapeGeometry>>("expected");
    const std::optional<ShapeGeometry> none;
    QTest::newRow("dot needs only the press")
        << 1 << QPoint(5, 6) << QPoint(50, 60) << std::optional(ShapeGeometry::dot({ 5, 6 }));
    QTest::newRow("line") << 2 << QPoint(5, 6) << QPoint(50, 60)
                          << std::optional(ShapeGeometry::line({ 5, 6 }, { 50, 60 }));
    QTest::newRow("line on one pixel") << 2 << QPoint(5, 6) << QPoint(5, 6) << none;
    // The release is pulled to the nearest pixel on each axis separately: 400 becomes 319 and -9
    // becomes 0.
    QTest::newRow("line released outside ends at the edge")
        << 2 << QPoint(5, 6) << QPoint(400, -9)
        << std::optional(ShapeGeometry::line({ 5, 6 }, { 319, 0 }));
    QTest::newRow("rectangle") << 3 << QPoint(9, 8) << QPoint(2, 1)
                               << std::optional(ShapeGeometry::rectangle({ 9, 8 }, { 2, 1 }));
    // Eight pixels wide but without height: a rectangle needs its corners to differ on both axes.
    QTest::newRow("rectangle in one row") << 3 << QPoint(2, 8) << QPoint(9, 8) << none;
    QTest::newRow("rectangle in one column") << 3 << QPoint(9, 1) << QPoint(9, 8) << none;
    // The distance from press to release is the square root of 3 * 3 + 2 * 2, about 3.61, which
    // rounds to 4.
    QTest::newRow("circle, radius rounded")
        << 4 << QPoint(100, 100) << QPoint(103, 102)
        << std::optional(ShapeGeometry::circle({ 100, 100 }, 4));
    // The drag asks for a radius of 55, but the centre is 5 pixels from the left edge, so 5 is the
    // largest that fits.
    QTest::newRow("circle shrinks to stay inside")
        << 4 << QPoint(5, 100) << QPoint(60, 100)
        << std::optional(ShapeGeometry::circle({ 5, 100 }, 5));
    QTest::newRow("circle of radius 0") << 4 << QPoint(5, 6) << QPoint(5, 6) << none;
    // At x = 0 the radius that fits is 0, so this drag ends like the one without any movement: no
    // shape.
    QTest::newRow("circle on the edge has no room") << 4 << QPoint(0, 6) << QPoint(9, 6) << none;
}

void tst_ShapeGeometry::fromDrag()
{
    QFETCH(int, kind);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(std::optional<ShapeGeometry>, expected);
    const auto shape = ShapeMath::fromDrag(ShapeKind(kind), press, release, picture);
    // Checked before the values: when it holds, a shape below also means that expected has a value
    // to read.
    QCOMPARE(shape.has_value(), expected.has_value());
    if (shape) {
        QVERIFY(*shape == *expected);
        QVERIFY(ShapeMath::fitsInside(*shape, picture));
    }
}

void tst_ShapeGeometry::movedBy_data()
{
    QTest::addColumn<ShapeGeometry>("shape");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<ShapeGeometry>("expected");
    QTest::newRow("inside") << ShapeGeometry::rectangle({ 10, 10 }, { 20, 30 }) << QPoint(5, -3)
                            << ShapeGeometry::rectangle({ 15, 7 }, { 25, 27 });
    // The smallest x is 10 and the smallest y is 5, so the move is cut to (-10, -5). Both ends
    // move by the same amount and the line keeps its length and slope.
    QTest::newRow("stops at the left and top") << ShapeGeometry::line({ 10, 10 },
        { 20, 5 }) << QPoint(-50, -50) << ShapeGeometry::line({ 0, 5 }, { 10, 0 });
    // The rim has to stay inside as well: the centre stops at 319 - 10 = 309 and 239 - 10 = 229.
    QTest::newRow("circle stops at the right and bottom") << ShapeGeometry::circle(
        { 300, 200 }, 10) << QPoint(50, 50) << ShapeGeometry::circle({ 309, 229 }, 10);
    QTest::newRow("dot into the corner")
        << ShapeGeometry::dot({ 1, 1 }) << QPoint(1000, 1000) << ShapeGeometry::dot({ 319, 239 });
}

void tst_ShapeGeometry::movedBy()
{
    QFETCH(ShapeGeometry, shape);
    QFETCH(QPoint, delta);
    QFETCH(ShapeGeometry, expected);
    const ShapeGeometry moved = ShapeMath::movedBy(shape, delta, picture);
    QCOMPARE(moved.a, expected.a);
    QCOMPARE(moved.b, expected.b);
    QCOMPARE(moved.radius, expected.radius);
}

void tst_ShapeGeometry::measureMatchesCoveredPixels_data()
{
    QTest::addColumn<ShapeGeometry>("shape");
    QTest::addColumn<int>("pixels");
    QTest::newRow("dot") << ShapeGeometry::dot({ 17, 3 }) << 1;
    // The columns are the longer axis: 300 - 11 = 289 steps, hence 290 pixels.
    QTest::newRow("line") << ShapeGeometry::line({ 300, 2 }, { 11, 230 }) << 290;
    // Both corners are included, so 10 to 50 and 20 to 60 are 41 pixels each way, not 40.
    QTest::newRow("rectangle") << ShapeGeometry::rectangle({ 50, 60 }, { 10, 20 }) << 41 * 41;
    QTest::newRow("whole picture") << ShapeGeometry::rectangle({ 0, 0 }, { 319, 239 }) << 76800;
    QTest::newRow("circle") << ShapeGeometry::circle({ 160, 120 }, 37)
                            << circleCount({ 160, 120 }, 37, picture);
    QTest::newRow("circle cut by the edge")
        << ShapeGeometry::circle({ 2, 3 }, 9) << circleCount({ 2, 3 }, 9, picture);
}

void tst_ShapeGeometry::measureMatchesCoveredPixels()
{
    QFETCH(ShapeGeometry, shape);
    QFETCH(int, pixels);
    // The fixed seed gives the same temperatures in every run, so a failure can be repeated.
    QRandomGenerator random(42);
    QVector<double> temps(picture.width() * picture.height());
    // Values from -40.00 to 119.99 in steps of a hundredth, so that negative temperatures take
    // part in the extremes and the average too.
    for (double& t : temps)
        t = (int(random.bounded(16000)) - 4000) / 100.0;

    const Points covered = ShapeMath::coveredPixels(shape, picture);
    QCOMPARE(covered.size(), pixels);
    // The starting values lie far outside the generated range, so the first pixel replaces both.
    double low = 1e9, high = -1e9, sum = 0;
    for (const QPoint& p : covered) {
        const double t = temps[p.y() * picture.width() + p.x()];
        low = std::min(low, t);
        high = std::max(high, t);
        sum += t;
    }
    const SelParam param = ShapeStats::measure(shape, temps, picture);
    QCOMPARE(param.pixelCount, pixels);
    QCOMPARE(param.low, low);
    QCOMPARE(param.high, high);
    // The average gets a tolerance because adding the same doubles in another order can change the
    // last digits.
    QVERIFY(std::abs(param.average - sum / pixels) < 1e-9);
}

void tst_ShapeGeometry::measureRejectsShortTemperatures()
{
    // 100 temperatures for a picture of 76800 pixels: measuring must give an empty result and not
    // read past the end of the list.
    const QVector<double> temps(100, 20.0);
    const SelParam param
        = ShapeStats::measure(ShapeGeometry::rectangle({ 0, 0 }, { 319, 239 }), temps, picture);
    QCOMPARE(param.pixelCount, 0);
    QCOMPARE(param.average, 0.0);
}

void tst_ShapeGeometry::pick_data()
{
    // The view shows the picture at twice its size from (0, 0): pixel centre (x, y) lies at
    // view point (2x + 1, 2y + 1).
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<int>("expected");
    // Pixel (20, 20) has its centre at (2 * 20 + 1, 2 * 20 + 1) = (41, 41) in the view.
    QTest::newRow("on the dot") << QPointF(41, 41) << 0;
    QTest::newRow("on the line") << QPointF(150, 101) << 1;
    // The left border, column 100, has its centre at view x = 201, so the click is one view pixel
    // beside it.
    QTest::newRow("on the rectangle's border") << QPointF(200, 260) << 2;
    QTest::newRow("inside the rectangle, near nothing") << QPointF(350, 350) << 2;
    // This is the centre of the circle, pixel (130, 150), which the rectangle covers as well; the
    // circle has to win.
    QTest::newRow("inside the circle within the rectangle") << QPointF(261, 301) << 3;
    QTest::newRow("on nothing") << QPointF(600, 20) << -1;
}

void tst_ShapeGeometry::pick()
{
    QFETCH(QPointF, click);
    QFETCH(int, expected);
    // The expected numbers in the table are indexes into this list, so its order must stay as it
    // is.
    const QVector<ShapeGeometry> shapes = {
        ShapeGeometry::dot({ 20, 20 }),
        ShapeGeometry::line({ 50, 50 }, { 100, 50 }),
        ShapeGeometry::rectangle({ 100, 100 }, { 200, 200 }),
        ShapeGeometry::circle({ 130, 150 }, 10),
    };
    // 640 x 480 is exactly twice the picture on both axes, which gives the 2x + 1 mapping the
    // clicks are calculated with.
    const ViewTransform view(picture, QRect(0, 0, 640, 480));
    QCOMPARE(ShapeHit::pick(shapes, view, click), expected);
}

void tst_ShapeGeometry::placed_data()
{
    QTest::addColumn<ShapeRecord>("record");
    QTest::addColumn<bool>("placed");
    // On a picture of 320 x 240 pixels.
    const auto row = [](const char* name, ShapeKind kind, QPoint a, QPoint b, int radius,
                         bool placed) {
        // The name plays no part in whether the record can be placed; it is there for the
        // comparison of the whole record at the end of the test.
        QTest::newRow(name) << ShapeRecord { kind, a, b, radius, QStringLiteral("S1") } << placed;
    };
    row("dot in the last pixel", ShapeKind::Dot, { 319, 239 }, {}, 0, true);
    row("dot one past the right edge", ShapeKind::Dot, { 320, 0 }, {}, 0, false);
    row("line from corner to corner", ShapeKind::Line, { 0, 0 }, { 319, 239 }, 0, true);
    row("rectangle above the top", ShapeKind::Rectangle, { 10, -1 }, { 20, 5 }, 0, false);
    // The rim reaches column 5 - 5 = 0, the last one inside. With a radius of 6 in the next row it
    // would reach -1, and the record is refused.
    row("circle touching the left edge", ShapeKind::Circle, { 5, 100 }, {}, 5, true);
    row("circle over the left edge", ShapeKind::Circle, { 5, 100 }, {}, 6, false);
    row("circle without a radius", ShapeKind::Circle, { 50, 50 }, {}, 0, false);
    // Kinds outside 1 to 4 are refused even though the position is valid, both below the range
    // here and above it in the next row.
    row("no kind", ShapeKind(0), { 5, 5 }, {}, 0, false);
    row("a later version's kind", ShapeKind(5), { 5, 5 }, {}, 0, false);
}

void tst_ShapeGeometry::placed()
{
    QFETCH(ShapeRecord, record);
    QFETCH(bool, placed);
    const std::optional<ShapeGeometry> geometry = ShapeMath::placed(record, QSize(320, 240));
    QCOMPARE(geometry.has_value(), placed);
    // A placed geometry must turn back into an equal record. The name is handed in again for that.
    if (geometry)
        QCOMPARE(geometry->record(record.name), record);
}

QTEST_GUILESS_MAIN(tst_ShapeGeometry)
#include "tst_shapegeometry.moc"
