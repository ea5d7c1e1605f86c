// Zoom and pan: where the zoomed picture lies, which picture pixel each view pixel shows, and
// how wheel steps, "fit" and panning move it. The pixel under each view pixel is checked
// against a plain floating-point computation of the same mapping.
#include "viewtransform.h"
#include "zoomstate.h"

#include <QtTest>

#include <cmath>

// Checks ViewTransform, which places the picture for a given zoom and centre, and ZoomState, which
// turns wheel steps, direct zooms and pans into such a transform. Qt Test runs the private slots,
// and one with a partner ending in _data runs once per row, fetching its columns by name. The
// tests share only the constant picture size; each builds its own transform or state, so none
// depends on what another left behind.
class tst_ZoomState : public QObject
{
    Q_OBJECT
private slots:
    void zoomedPlacement_data();
    void zoomedPlacement();
    void everyVisiblePixelMapsAsComputed_data();
    void everyVisiblePixelMapsAsComputed();
    void zoomKeepsTheAnchoredPoint_data();
    void zoomKeepsTheAnchoredPoint();
    void zoomLimits();
    void panStopsAtTheEdges();
};

namespace {
// In the 640x480 areas below, fit is exactly 2x and fills the area on both axes; the expected
// zooms and offsets rely on that.
const QSize picture(320, 240);
}

void tst_ZoomState::zoomedPlacement_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QRect>("visible");
    const QRect area(0, 0, 640, 480);
    // The left edge is the area's middle less the scaled centre: 320 - 160 * 8 = -960, and
    // likewise 240 - 120 * 8 = -720.
    QTest::newRow("8x on the middle") << area << 8.0 << QPointF(160, 120)
                                      << QRect(-960, -720, 2560, 1920) << area;
    QTest::newRow("8x on the top left corner, kept inside")
        << area << 8.0 << QPointF(0, 0) << QRect(0, 0, 2560, 1920) << area;
    // Unclamped, the left edge would be 320 - 500 * 8 = -3680. It stops where the picture's right
    // edge meets the area's: 640 - 2560 = -1920.
    QTest::newRow("8x beyond the bottom right corner, kept inside")
        << area << 8.0 << QPointF(500, 500) << QRect(-1920, -1440, 2560, 1920) << area;
    QTest::newRow("1x smaller than the area is centred")
        << area << 1.0 << QPointF(3, 3) << QRect(160, 120, 320, 240) << QRect(160, 120, 320, 240);
    // Each axis is settled on its own. Across, 1280 fits in 2000, so the centre is ignored: 10 +
    // (2000 - 1280) / 2 = 370. Down, 960 exceeds 480, so 20 + 240 - 0 = 260 is pulled back to the
    // area's top, 20.
    QTest::newRow("wide area: centred across, shifted down")
        << QRect(10, 20, 2000, 480) << 4.0 << QPointF(160, 0) << QRect(370, 20, 1280, 960)
        << QRect(370, 20, 1280, 480);
}

void tst_ZoomState::zoomedPlacement()
{
    QFETCH(QRect, area);
    QFETCH(double, zoom);
    QFETCH(QPointF, centre);
    QFETCH(QRect, target);
    QFETCH(QRect, visible);
    const ViewTransform view = ViewTransform::zoomed(picture, area, zoom, centre);
    QCOMPARE(view.target(), target);
    QCOMPARE(view.visible(), visible);
}

void tst_ZoomState::everyVisiblePixelMapsAsComputed_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("8x") << 8.0 << QPointF(100.3, 77.7);
    QTest::newRow("32x at an edge") << 32.0 << QPointF(319.0, 0.0);
    // 320 * 5.96046 is no whole number, so the target's width is not exactly picture times zoom.
    QTest::newRow("odd 5.96x") << 5.96046 << QPointF(161, 118);
    // The picture becomes 400x300, smaller than the area, so all of it is visible.
    QTest::newRow("1.25x") << 1.25 << QPointF(40, 200);
}

void tst_ZoomState::everyVisiblePixelMapsAsComputed()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, centre);
    QImage source(picture, QImage::Format_RGB32);
    // Gives every pixel its own colour, so a wrong source pixel can't pass unnoticed: red repeats
    // after 256 columns, and blue tells column 0 from column 256.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            source.setPixel(x, y, qRgb(x & 255, y, (x >> 8) * 100));
    // An offset origin and odd sizes expose mistakes that an area at 0,0 would hide.
    const QRect area(3, 5, 641, 479);
    const ViewTransform view = ViewTransform::zoomed(picture, area, zoom, centre);
    const QImage scaled = view.scaled(source);
    // Must hold before the loop, which indexes the scaled image by offsets within the visible
    // rectangle.
    QCOMPARE(scaled.size(), view.visible().size());
    // The expected mapping divides by the target's real size, not by the zoom, because the size is
    // in whole pixels.
    const double tw = view.target().width();
    const double th = view.target().height();
    for (int vy = view.visible().top(); vy <= view.visible().bottom(); ++vy) {
        for (int vx = view.visible().left(); vx <= view.visible().right(); ++vx) {
            // The picture pixel under the view pixel's centre, in plain floating point (the
            // product first: it is exact, so only the one division rounds).
            const QPoint expected(
                int(std::floor((vx + 0.5 - view.target().x()) * picture.width() / tw)),
                int(std::floor((vy + 0.5 - view.target().y()) * picture.height() / th)));
            QPoint found;
            if (!view.pixelAt(QPoint(vx, vy), &found) || found != expected
                || scaled.pixel(vx - view.visible().x(), vy - view.visible().y())
                    != source.pixel(expected))
                QFAIL(qPrintable(QString("view pixel %1,%2").arg(vx).arg(vy)));
        }
    }
    QPoint outside;
    QVERIFY(!view.pixelAt(area.topLeft() - QPoint(1, 1), &outside));
}

void tst_ZoomState::zoomKeepsTheAnchoredPoint_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPointF>("anchor");
    QTest::newRow("one step in at the middle") << 1 << QPointF(320, 240);
    QTest::newRow("four steps in near a corner") << 4 << QPointF(600, 40);
    QTest::newRow("ten steps in at the left") << 10 << QPointF(50, 300);
}

void tst_ZoomState::zoomKeepsTheAnchoredPoint()
{
    QFETCH(int, steps);
    QFETCH(QPointF, anchor);
    const QRect area(0, 0, 640, 480);
    ZoomState zoom;
    const QPointF before = zoom.transform(picture, area).toPicture(anchor);
    zoom.zoomBy(steps, picture, area, anchor);
    QVERIFY(!zoom.isFit());
    // The steps multiply, starting from the fit zoom of 2.
    QCOMPARE(zoom.zoom(picture, area), 2.0 * std::pow(ZoomState::step, steps));
    const QPointF after = zoom.transform(picture, area).toPicture(anchor);
    // Within the rounding of the picture's place to whole view pixels.
    const double tolerance = 1.0 / zoom.zoom(picture, area);
    QVERIFY2(std::abs(after.x() - before.x()) <= tolerance, qPrintable(QString::number(after.x())));
    QVERIFY2(std::abs(after.y() - before.y()) <= tolerance, qPrintable(QString::number(after.y())));
}

void tst_ZoomState::zoomLimits()
{
    const QRect area(0, 0, 640, 480);
    ZoomState zoom;
    zoom.zoomBy(100, picture, area, QPointF(10, 10));
    QCOMPARE(zoom.zoom(picture, area), ZoomState::maxZoom);
    // Three steps down from the maximum still lie above fit, so the state keeps a zoom of its own.
    zoom.zoomBy(-3, picture, area, QPointF(10, 10));
    QVERIFY(!zoom.isFit());
    zoom.zoomBy(-100, picture, area, QPointF(10, 10));
    QVERIFY(zoom.isFit());
    QCOMPARE(zoom.transform(picture, area).target(), ViewTransform(picture, area).target());
    // One to one is below fit here; zooming out from it leaves it there.
    zoom.zoomTo(1.0, picture, area, QPointF(320, 240));
    zoom.zoomBy(-1, picture, area, QPointF(320, 240));
    QCOMPARE(zoom.zoom(picture, area), 1.0);
    zoom.fit();
    QCOMPARE(zoom.zoom(picture, area), 2.0);
}

void tst_ZoomState::panStopsAtTheEdges()
{
    const QRect area(0, 0, 640, 480);
    ZoomState zoom;
    // From fit, the view's middle shows picture point 160,120, so the target starts at -960,-720;
    // the pan below then adds 100,-40.
    zoom.zoomTo(8.0, picture, area, QPointF(320, 240));
    zoom.panBy(QPointF(100, -40), picture, area);
    QCOMPARE(zoom.transform(picture, area).target().topLeft(), QPoint(-860, -760));
    zoom.panBy(QPointF(100000, 100000), picture, area);
    QCOMPARE(zoom.transform(picture, area).target().topLeft(), QPoint(0, 0));
    // Back from the edge at once: no pan is stored beyond it.
    zoom.panBy(QPointF(-8, 0), picture, area);
    QCOMPARE(zoom.transform(picture, area).target().topLeft(), QPoint(-8, 0));
}

// No GUI application is needed, since the tests draw only into QImage. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_ZoomState)
#include "tst_zoomstate.moc"
