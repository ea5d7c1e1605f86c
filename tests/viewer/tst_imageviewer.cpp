// The viewer widget on real shots read through the ShotStore plug-in.
#include "imageviewer.h"
#include "measurementshape.h"
#include "shapepainter.h"
#include "shotfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

using Points = QVector<QPoint>;
// Lets a QVariant hold the const QObject* that selectedShape and removedShape pass, so that
// value<const QObject*>() can read it back from a signal spy.
Q_DECLARE_METATYPE(const QObject*)

namespace {
// Moves the mouse with buttons held, as a drag does.
void moveMouse(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The event is sent, not posted, so the widget has dealt with it when the call returns. A move
    // has no button of its own; those held down go into buttons, and without them the move is a
    // mere hover.
    QMouseEvent event(
        QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Positions are widget coordinates, not picture pixels. The stop halfway gives the viewer an
// unfinished drag to follow before the final position arrives.
void drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    moveMouse(widget, (from + to) / 2, Qt::LeftButton);
    moveMouse(widget, to, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Reference values the tests work out from the temperatures themselves, to hold against the
// viewer's SelParam records.
struct Stats
{
    double low = 0, high = 0, average = 0;
};

Stats statsOf(const QVector<double>& temps, const Points& pixels)
{
    // The starting ends lie outside all real temperatures, so the first pixel replaces both. The
    // list must not be empty, as the average divides by its size.
    Stats s { 1e300, -1e300, 0 };
    for (const QPoint& p : pixels) {
        // Temperatures are stored row by row, so this fits only shots 320 pixels wide: pixel (37,
        // 21) is entry 21 * 320 + 37 = 6757.
        const double t = temps.at(p.y() * 320 + p.x());
        s.low = std::min(s.low, t);
        s.high = std::max(s.high, t);
        s.average += t;
    }
    s.average /= pixels.size();
    return s;
}

// Both corners belong to the block, so block(300, 220, 319, 239) holds 20 x 20 = 400 pixels. The
// corners must come in rising order, else the list stays empty.
Points block(int left, int top, int right, int bottom)
{
    Points points;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            points.append(QPoint(x, y));
    return points;
}

// The labels a value axis shows: its range cut into tickCount - 1 equal steps, each value
// written with the axis' label format.
QStringList axisLabels(const QtCharts::QValueAxis* axis)
{
    QStringList labels;
    const int count = axis->tickCount();
    for (int i = 0; i < count; ++i) {
        const double value = axis->min() + i * (axis->max() - axis->min()) / (count - 1);
        labels << QString::asprintf(qPrintable(axis->labelFormat()), value);
    }
    return labels;
}

// Takes the pixels at a distance of at most r from the centre, compared as squares in whole
// numbers, so those exactly r away count too: radius 1 gives five pixels.
Points disc(QPoint c, int r)
{
    Points points;
    for (int y = c.y() - r; y <= c.y() + r; ++y)
        for (int x = c.x() - r; x <= c.x() + r; ++x)
            if ((x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) <= r * r)
                points.append(QPoint(x, y));
    return points;
}
}

// All tests share one set of shot files, while init() and cleanup() give each test a viewer of its
// own that already shows the ramp. What a test changes in the viewer is gone afterwards; what it
// changes in a file stays until init() resets it.
class tst_ImageViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void drawShape_data();
    void drawShape();
    void dragWithoutAreaMakesNoShape_data();
    void dragWithoutAreaMakesNoShape();
    void shapesStayInsideThePicture();
    void selectAndMove();
    void removedShapeWhileShapeExists_data();
    void removedShapeWhileShapeExists();
    void unitSwitchRecomputesBeforeUpdateUnit();
    void setImageFileReportsEveryChange();
    void followsOnlyTheShownFile();
    void displayRangeColours();
    void cursorInfoMapsToPixels_data();
    void cursorInfoMapsToPixels();
    void viewPixmap();
    void selectionIsHighlighted();
    void isothermPanelSaysWhatIsInside_data();
    void isothermPanelSaysWhatIsInside();
    void invertedShotIsColouredByTemperature();
    void spotMarksShowWhole_data();
    void spotMarksShowWhole();
    void shapeNamesStayOverSpotTags();
    void isothermLegendOnThePicture_data();
    void isothermLegendOnThePicture();
    void profileFollowsALineWhileItIsDrawn();
    void chartAxesShowRoundDistinctTicks_data();
    void chartAxesShowRoundDistinctTicks();

private:
    // The viewer shown with contents of exactly size, so pixel (x, y) is at a known place.
    void showViewer(QSize contents);
    // Centre of picture pixel p in the viewer at 640 x 480 (twice the picture).
    QPoint at(QPoint p) const;
    // Draws from picture pixel press to release and returns the new shape, or null unless the
    // viewer's list grew by exactly one. The dot tool clicks at press and ignores release.
    QObject* drawWith(int tool, QPoint press, QPoint release);

    // The only object here the tests delete besides the viewer. The files below belong to the
    // store, and the pointers hold until it is rescanned.
    ShotFixture* m_shots = nullptr;
    IImageFile* m_ramp = nullptr;
    IImageFile* m_other = nullptr; // the same picture in another file
    IImageFile* m_broken = nullptr; // one byte too long: does not decode
    IImageFile* m_inverted = nullptr; // level 0 the hottest
    IImageFile* m_flat = nullptr; // one level all over
    ImageViewer* m_viewer = nullptr;
};

void tst_ImageViewer::initTestCase()
{
    // Numbers in the panel's fields and texts are written with a decimal point whatever the
    // machine's region settings, so that they can be compared with fixed strings.
    QLocale::setDefault(QLocale::c());
    // The signal spies look the argument type up by name at run time, which needs this
    // registration besides the declaration above.
    qRegisterMetaType<const QObject*>();
    const ShotSpec ramp = ShotFixture::rampSpec();
    // The order here sets the indices used with file() below. Shots without a length are written
    // complete; the third gets one byte more than the format's short length.
    m_shots = new ShotFixture(
        { { ramp }, { ramp }, { ramp, ShotFormat::shortLength + 1 }, { ShotWriter::inverted(ramp) },
            { ShotWriter::makeSpec(320, 240, [](int, int) { return quint8(100); }) } });
    // When this check fails, Qt Test skips the test functions, so none of them runs into null
    // files.
    QVERIFY2(m_shots->error().isEmpty(), qPrintable(m_shots->error()));
    m_ramp = m_shots->file(0);
    m_other = m_shots->file(1);
    m_broken = m_shots->file(2);
    m_inverted = m_shots->file(3);
    m_flat = m_shots->file(4);
    // The tests take their expected temperatures and colours straight from the ramp's data(), so
    // it has to be loaded before the first of them.
    QVERIFY(m_ramp->load());
}

void tst_ImageViewer::cleanupTestCase()
{
    // Deleting the fixture also removes the temporary folder with its shots. The last viewer is
    // gone by then, as cleanup() runs before this.
    delete m_shots;
}

void tst_ImageViewer::init()
{
    // The unit is kept in the file and the files outlive a test. Without the reset, a test that
    // switched to Fahrenheit would hand that unit on to the next one.
    m_ramp->setUnit(0);
    m_other->setUnit(0);
    m_viewer = new ImageViewer;
    // The frame moves the contents 3 pixels away from the widget's corner, so a mapping that
    // forgot contentsRect() would be off by more than one picture pixel.
    m_viewer->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_viewer->setLineWidth(3);
    showViewer(QSize(640, 480));
    // Happens before a test attaches its spies, so this first change of file is not among the
    // signals they count.
    m_viewer->setImageFile(m_ramp);
}

void tst_ImageViewer::cleanup()
{
    delete m_viewer;
    m_viewer = nullptr;
}

void tst_ImageViewer::showViewer(QSize contents)
{
    // The frame takes its width on both sides: contents of 640 x 480 need a widget of 646 x 486.
    const int frame = 2 * m_viewer->frameWidth();
    m_viewer->resize(contents + QSize(frame, frame));
    m_viewer->show();
    // A check that fails in here marks the test as failed but leaves only this helper; the calling
    // test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
    QCOMPARE(m_viewer->contentsRect().size(), contents);
}

QPoint tst_ImageViewer::at(QPoint p) const
{
    // Pixel p covers a block of 2 x 2 starting at 2p, and the added 1 picks that block's second
    // column and row: (10, 50) becomes (21, 101) within the contents. At other viewer sizes the
    // result does not hold.
    return m_viewer->contentsRect().topLeft() + 2 * p + QPoint(1, 1);
}

QObject* tst_ImageViewer::drawWith(int tool, QPoint press, QPoint release)
{
    m_viewer->setTool(tool);
    const int before = m_viewer->shapes().size();
    if (tool == ImageViewer::DotTool)
        QTest::mouseClick(m_viewer, Qt::LeftButton, {}, at(press));
    else
        drag(m_viewer, at(press), at(release));
    // Relies on the viewer adding a new shape at the end of its list.
    const QList<QObject*> shapes = m_viewer->shapes();
    return shapes.size() == before + 1 ? shapes.last() : nullptr;
}

void tst_ImageViewer::drawShape_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QString>("className");
    QTest::addColumn<Points>("pixels");

    // The tool column holds the numbers that setTool() takes; the className column tells which
    // shape each has to make.
    QTest::newRow("dot") << 1 << QPoint(37, 21) << QPoint(37, 21) << "Dot"
                         << Points { QPoint(37, 21) };
    Points row;
    for (int x = 10; x <= 60; ++x)
        row.append(QPoint(x, 50));
    QTest::newRow("horizontal line") << 2 << QPoint(10, 50) << QPoint(60, 50) << "Line" << row;
    // One pixel per column at 45 degrees, both ends included: 41 pixels from (100, 100) up to
    // (140, 60).
    Points diagonal;
    for (int i = 0; i <= 40; ++i)
        diagonal.append(QPoint(100 + i, 100 - i));
    QTest::newRow("diagonal line")
        << 2 << QPoint(100, 100) << QPoint(140, 60) << "Line" << diagonal;
    // The press is at the bottom right corner, so the viewer has to sort the corners before it
    // collects the pixels.
    QTest::newRow("rectangle drawn upwards and left")
        << 3 << QPoint(200, 90) << QPoint(150, 30) << "Rectangle" << block(150, 30, 200, 90);
    // The release lies 12 columns and 5 rows from the centre, and 12 * 12 + 5 * 5 = 169 makes the
    // radius exactly 13, with no rounding involved.
    QTest::newRow("circle") << 4 << QPoint(160, 120) << QPoint(172, 125) << "Circle"
                            << disc(QPoint(160, 120), 13);
}

void tst_ImageViewer::drawShape()
{
    QFETCH(int, tool);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QString, className);
    QFETCH(Points, pixels);

    QSignalSpy updates(m_viewer, &ImageViewer::shapeParamUpdate);
    QObject* shape = drawWith(tool, press, release);
    QVERIFY(shape);
    QCOMPARE(QString(shape->metaObject()->className()), className);
    // One report for the whole drawing: the moves during the drag must not add their own.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates[0][0].value<QObject*>(), shape);
    // The pointer is fetched once and read again after the unit has changed, so the viewer has to
    // refresh the record in place and not hand out a new one.
    const SelParam* param = updates[0][1].value<SelParam*>();

    for (int unit : { 0, 1 }) {
        m_ramp->setUnit(unit);
        const ThermalImageData* data = m_ramp->data();
        const Stats expected = statsOf(unit == 0 ? data->tempsC : data->tempsF, pixels);
        QCOMPARE(param->pixelCount, pixels.size());
        QCOMPARE(param->low, expected.low);
        QCOMPARE(param->high, expected.high);
        // Low and high are values of single pixels, but the last digits of an average depend on
        // the order of adding, hence a tolerance.
        QVERIFY2(std::abs(param->average - expected.average) < 1e-9,
            qPrintable(QString::number(param->average - expected.average)));
    }
    QCOMPARE(m_viewer->currentShape(), shape);
}

void tst_ImageViewer::dragWithoutAreaMakesNoShape_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("release");
    QTest::newRow("line back to its start") << 2 << QPoint(30, 30);
    // 61 columns wide but all in the row of the press, so the rectangle has no height.
    QTest::newRow("rectangle in one row") << 3 << QPoint(90, 30);
    QTest::newRow("circle without radius") << 4 << QPoint(30, 30);
}

void tst_ImageViewer::dragWithoutAreaMakesNoShape()
{
    QFETCH(int, tool);
    QFETCH(QPoint, release);
    QSignalSpy updates(m_viewer, &ImageViewer::shapeParamUpdate);
    // drawWith() also returns null when more than one shape appears, which is why the list is
    // checked as well.
    QVERIFY(!drawWith(tool, QPoint(30, 30), release));
    QVERIFY(m_viewer->shapes().isEmpty());
    QCOMPARE(updates.count(), 0);
}

void tst_ImageViewer::shapesStayInsideThePicture()
{
    QSignalSpy updates(m_viewer, &ImageViewer::shapeParamUpdate);
    const QVector<double>& temps = m_ramp->data()->tempsC;

    // Released far outside the picture, the rectangle ends at its last pixel.
    m_viewer->setTool(ImageViewer::RectangleTool);
    // The release is a raw widget position, far beyond what at() could give for a pixel of the
    // picture.
    drag(m_viewer, at(QPoint(300, 220)), QPoint(5000, 5000));
    QCOMPARE(updates.count(), 1);
    const SelParam* rect = updates[0][1].value<SelParam*>();
    const Points corner = block(300, 220, 319, 239);
    QCOMPARE(rect->pixelCount, corner.size());
    QCOMPARE(rect->high, statsOf(temps, corner).high);
    QCOMPARE(rect->low, statsOf(temps, corner).low);

    // A circle near the edge shrinks to fit.
    QVERIFY(drawWith(ImageViewer::CircleTool, QPoint(10, 100), QPoint(60, 100)));
    QCOMPARE(updates.count(), 2);
    const SelParam* circle = updates[1][1].value<SelParam*>();
    // The centre is 10 columns from the left edge, so of the 50 asked for only a radius of 10
    // fits: columns 0 to 20.
    const Points fitted = disc(QPoint(10, 100), 10);
    QCOMPARE(circle->pixelCount, fitted.size());
    QCOMPARE(circle->low, statsOf(temps, fitted).low);

    // A press beside the picture draws nothing.
    showViewer(QSize(840, 480));
    // The picture stays 640 wide in contents of 840, which leaves a margin of 100 on either side;
    // the click at 50 falls into the left one.
    m_viewer->setTool(ImageViewer::DotTool);
    QTest::mouseClick(
        m_viewer, Qt::LeftButton, {}, m_viewer->contentsRect().topLeft() + QPoint(50, 50));
    QCOMPARE(m_viewer->shapes().size(), 2);
}

void tst_ImageViewer::selectAndMove()
{
    QObject* rect = drawWith(ImageViewer::RectangleTool, QPoint(20, 20), QPoint(40, 30));
    QObject* dot = drawWith(ImageViewer::DotTool, QPoint(100, 100), QPoint());
    QVERIFY(rect && dot);
    m_viewer->setTool(ImageViewer::SelectTool);

    QSignalSpy selected(m_viewer, &ImageViewer::selectedShape);
    QSignalSpy updates(m_viewer, &ImageViewer::shapeParamUpdate);
    // Pixel (20, 25) lies on the rectangle's left edge. The press alone selects, before the mouse
    // has moved.
    QTest::mousePress(m_viewer, Qt::LeftButton, {}, at(QPoint(20, 25)));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected[0][0].value<const QObject*>(), rect);
    QCOMPARE(m_viewer->currentShape(), rect);
    // Two moves of 5 pixels each way add up to (10, 10), which takes the block from (20, 20)-(40,
    // 30) to (30, 30)-(50, 40).
    moveMouse(m_viewer, at(QPoint(25, 30)), Qt::LeftButton);
    moveMouse(m_viewer, at(QPoint(30, 35)), Qt::LeftButton);
    QCOMPARE(updates.count(), 0); // reported once, when the shape is let go
    QTest::mouseRelease(m_viewer, Qt::LeftButton, {}, at(QPoint(30, 35)));
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates[0][0].value<QObject*>(), rect);
    const Stats moved = statsOf(m_ramp->data()->tempsC, block(30, 30, 50, 40));
    const SelParam* param = updates[0][1].value<SelParam*>();
    QCOMPARE(param->low, moved.low);
    QCOMPARE(param->high, moved.high);
    QVERIFY(std::abs(param->average - moved.average) < 1e-9);

    // Dragged past the corner it stops at the picture's edge.
    drag(m_viewer, at(QPoint(30, 35)), QPoint(4000, 4000));
    // The move keeps the size of 21 x 11 pixels: with its far corner held at (319, 239) the
    // rectangle starts at (299, 229).
    const Stats corner = statsOf(m_ramp->data()->tempsC, block(299, 229, 319, 239));
    QCOMPARE(updates.count(), 2);
    QCOMPARE(updates[1][1].value<SelParam*>()->high, corner.high);
    QCOMPARE(updates[1][1].value<SelParam*>()->low, corner.low);

    // A click on nothing clears the selection and says so; selecting from outside reports
    // nothing.
    QTest::mouseClick(m_viewer, Qt::LeftButton, {}, at(QPoint(200, 10)));
    QCOMPARE(m_viewer->currentShape(), nullptr);
    // Three reports: the first press, the press that began the second drag although the rectangle
    // was selected already, and this click.
    QCOMPARE(selected.count(), 3);
    QCOMPARE(selected.last().at(0).value<const QObject*>(), nullptr);
    m_viewer->selectShape(dot);
    QCOMPARE(m_viewer->currentShape(), dot);
    QCOMPARE(selected.count(), 3);
}

void tst_ImageViewer::removedShapeWhileShapeExists_data()
{
    QTest::addColumn<QString>("how");
    // How many removals have to be reported: one for the selected shape alone, three when the
    // whole list goes.
    QTest::addColumn<int>("removed");
    QTest::newRow("removeSelectedShape") << "selected" << 1;
    QTest::newRow("Delete key") << "key" << 1;
    QTest::newRow("removeAllShapes") << "all" << 3;
    QTest::newRow("another file") << "file" << 3;
    QTest::newRow("no file") << "null" << 3;
}

void tst_ImageViewer::removedShapeWhileShapeExists()
{
    QFETCH(QString, how);
    QFETCH(int, removed);

    // Keeps the record pointers as a listener outside the viewer would, to find out whether they
    // can still be read while a removal is reported.
    QHash<const QObject*, SelParam*> params;
    connect(m_viewer, &ImageViewer::shapeParamUpdate,
        [&params](QObject* shape, SelParam* param) { params.insert(shape, param); });
    // A QPointer turns null when its object is deleted, so the end of the test can tell deleted
    // shapes from those that live on.
    QList<QPointer<QObject>> drawn;
    drawn << drawWith(ImageViewer::DotTool, QPoint(5, 5), QPoint());
    drawn << drawWith(ImageViewer::LineTool, QPoint(10, 10), QPoint(90, 40));
    drawn << drawWith(ImageViewer::CircleTool, QPoint(150, 150), QPoint(160, 150));
    for (int i = 0; i < drawn.size(); ++i)
        qobject_cast<IMeasurementShape*>(drawn[i])->setName(QString("S%1").arg(i + 1));
    // The middle shape is selected, so removing the first or the last one by mistake would show.
    m_viewer->selectShape(drawn[1]);

    QStringList heard;
    // A check that fails in this lambda returns before the name is noted, so heard comes out short
    // as well.
    connect(m_viewer, &ImageViewer::removedShape, [&](const QObject* shape) {
        // The shape, its name and its record are all still there to read.
        QVERIFY(m_viewer->shapes().contains(const_cast<QObject*>(shape)));
        QVERIFY(params.value(shape)->pixelCount > 0);
        heard << QString("%1 %2").arg(
            shape->metaObject()->className(), qobject_cast<const MeasurementShape*>(shape)->name());
    });

    if (how == "selected")
        m_viewer->removeSelectedShape();
    else if (how == "key")
        QTest::keyClick(m_viewer, Qt::Key_Delete);
    else if (how == "all")
        m_viewer->removeAllShapes();
    else if (how == "file")
        m_viewer->setImageFile(m_other);
    else
        m_viewer->setImageFile(nullptr);

    QCOMPARE(heard.size(), removed);
    if (removed == 1) {
        QCOMPARE(heard, QStringList { "Line S2" });
        QVERIFY(drawn[0] && !drawn[1] && drawn[2]);
        // The selection is cleared; it does not pass on to one of the shapes that remain.
        QCOMPARE(m_viewer->currentShape(), nullptr);
    } else {
        // Removals are reported in the order of drawing.
        QCOMPARE(heard, (QStringList { "Dot S1", "Line S2", "Circle S3" }));
        QVERIFY(!drawn[0] && !drawn[1] && !drawn[2]);
        QVERIFY(m_viewer->shapes().isEmpty());
    }
}

void tst_ImageViewer::unitSwitchRecomputesBeforeUpdateUnit()
{
    QHash<const QObject*, SelParam*> params;
    QStringList order;
    connect(m_viewer, &ImageViewer::shapeParamUpdate, [&](QObject* shape, SelParam* param) {
        params.insert(shape, param);
        order << shape->metaObject()->className();
    });
    QObject* rect = drawWith(ImageViewer::RectangleTool, QPoint(10, 10), QPoint(60, 40));
    QObject* dot = drawWith(ImageViewer::DotTool, QPoint(70, 80), QPoint());
    QVERIFY(rect && dot);
    // The data holds both units side by side, so the Fahrenheit values can be worked out while the
    // file still shows Celsius.
    const ThermalImageData* data = m_ramp->data();
    const Stats rectF = statsOf(data->tempsF, block(10, 10, 60, 40));
    const double dotF = data->tempsF.at(80 * 320 + 70);
    // The record must still differ here, or its equality after the switch would prove nothing.
    QVERIFY(params.value(dot)->average != dotF);

    // Drops the names noted while drawing, so that only what the unit switch sets off is left to
    // compare.
    order.clear();
    bool heard = false;
    connect(m_viewer, &ImageViewer::updateUnit, [&](int unit) {
        // By now every record holds the new unit.
        QCOMPARE(unit, 1);
        QCOMPARE(params.value(rect)->high, rectF.high);
        QCOMPARE(params.value(rect)->low, rectF.low);
        QCOMPARE(params.value(dot)->average, dotF);
        order << "updateUnit";
        // Set last, so it stays false when one of the checks above leaves the lambda early.
        heard = true;
    });
    QSignalSpy cursor(m_viewer, &ImageViewer::cursorInfo);
    m_ramp->setUnit(1);
    QVERIFY(heard);
    // Each shape is recomputed once, in the order of drawing, and updateUnit follows after the
    // last. A listener may therefore read the records in its slot without asking for an update.
    QCOMPARE(order, (QStringList { "Rectangle", "Dot", "updateUnit" }));

    // The cursor rests on the dot's pixel, so the reading under the mouse has to equal the dot's
    // own value.
    moveMouse(m_viewer, at(QPoint(70, 80)));
    QCOMPARE(cursor.count(), 1);
    QCOMPARE(cursor[0][1].toDouble(), dotF);
    QCOMPARE(cursor[0][2].toString(), QString::fromUtf8("\u2109"));
}

void tst_ImageViewer::setImageFileReportsEveryChange()
{
    QSignalSpy updated(m_viewer, &ImageViewer::fileUpdated);
    IImageFile* other = m_other;
    // A narrowed range is set first, otherwise the check for a full range after the change of file
    // would hold anyway.
    m_viewer->setRange(40, 90);
    m_viewer->setImageFile(other);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated[0][0].value<IImageFile*>(), other);
    QCOMPARE(m_viewer->imageFile(), other);
    QVERIFY(m_viewer->range().isFull());

    m_viewer->setImageFile(nullptr);
    QCOMPARE(updated.count(), 2);
    QCOMPARE(updated[1][0].value<IImageFile*>(), nullptr);
    QVERIFY(m_viewer->viewPixmap().isNull());

    // A file that does not decode counts as none, and says so.
    m_viewer->setImageFile(m_ramp);
    m_viewer->setImageFile(m_broken);
    // Going back to the ramp was the third report, the broken file is the fourth. It passes null
    // and not the file that was asked for.
    QCOMPARE(updated.count(), 4);
    QCOMPARE(updated[3][0].value<IImageFile*>(), nullptr);
    QCOMPARE(m_viewer->imageFile(), nullptr);
    m_viewer->setTool(ImageViewer::DotTool);
    // With no picture on show the dot tool has nothing to measure, so the click must not leave a
    // shape behind.
    QTest::mouseClick(m_viewer, Qt::LeftButton, {}, at(QPoint(5, 5)));
    QVERIFY(m_viewer->shapes().isEmpty());
}

void tst_ImageViewer::followsOnlyTheShownFile()
{
    m_viewer->setImageFile(m_other);
    QSignalSpy units(m_viewer, &ImageViewer::updateUnit);
    // init() showed the ramp first, so a connection left over from it would be heard here.
    m_ramp->setUnit(1);
    QCOMPARE(units.count(), 0);
    m_other->setUnit(1);
    QCOMPARE(units.count(), 1);
    QCOMPARE(units[0][0].toInt(), 1);
}

void tst_ImageViewer::displayRangeColours()
{
    const ThermalImageData* data = m_ramp->data();
    const QImage full = m_viewer->picture();
    QCOMPARE(full.size(), QSize(320, 240));
    // Index i counts along the rows: its column is i % 320 and its row i / 320.
    for (int i = 0; i < 320 * 240; ++i) {
        if (full.pixel(i % 320, i / 320) != data->pixels.at(i).rgb())
            QFAIL(qPrintable(QString("pixel %1 differs at the full range").arg(i)));
    }

    m_viewer->setRange(100, 150);
    const QImage narrow = m_viewer->picture();
    // The cast to quint8 keeps levels from 128 up from reading as negative numbers should the
    // stored type be signed.
    const auto levelAt = [data](int i) { return int(quint8(data->levels.at(i))); };
    for (int i = 0; i < 320 * 240; ++i) {
        const int level = levelAt(i);
        // Levels outside the range take its end colours and those between are stretched over 256
        // entries: level 120 gives 20 * 255 / 50 = 102, which is paletteColors[153].
        const int entry = level <= 100 ? 0
            : level >= 150             ? 255
                                       : qRound((level - 100) * 255.0 / 50.0);
        // Stored palette entry k is paletteColors[255 - k].
        if (narrow.pixel(i % 320, i / 320) != data->paletteColors.at(255 - entry).rgb())
            QFAIL(qPrintable(QString("pixel %1 of level %2").arg(i).arg(level)));
    }

    // What the frame shows is that picture, pixel for pixel.
    const QImage shown = m_viewer->grab().toImage();
    // The grabbed image includes the frame, so at() finds the picture's pixels in it just as it
    // does for the mouse.
    for (const QPoint& p : { QPoint(0, 0), QPoint(60, 10), QPoint(200, 120), QPoint(319, 239) })
        QCOMPARE(shown.pixel(at(p)), narrow.pixel(p));

    // The widest range must give the very picture that was shown before a range was set.
    m_viewer->setRange(0, 255);
    QCOMPARE(m_viewer->picture(), full);
}

void tst_ImageViewer::cursorInfoMapsToPixels_data()
{
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<QPoint>("pos"); // relative to the contents
    QTest::addColumn<bool>("over");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("1x") << QSize(320, 240) << QPoint(17, 230) << true << QPoint(17, 230);
    // Half pixels are cut off, not rounded up: 35 and 41 fall into pixel 17 and row 20.
    QTest::newRow("2x") << QSize(640, 480) << QPoint(35, 41) << true << QPoint(17, 20);
    QTest::newRow("2x last") << QSize(640, 480) << QPoint(639, 479) << true << QPoint(319, 239);
    QTest::newRow("1.5x") << QSize(480, 360) << QPoint(300, 200) << true << QPoint(200, 133);
    // The middle of the mouse's own pixel decides: (301 + 0.5) / 1.5 is 201, while 301 / 1.5 alone
    // would end at 200.
    QTest::newRow("1.5x next") << QSize(480, 360) << QPoint(301, 200) << true << QPoint(201, 133);
    // The same half pixel counts when the picture is shrunk: (80 + 0.5) * 2 = 161 and (60 + 0.5) *
    // 2 = 121.
    QTest::newRow("half") << QSize(160, 120) << QPoint(80, 60) << true << QPoint(161, 121);
    // The height limits the scale to 2, so the picture takes 640 of the 1000 columns and leaves
    // 180 on each side.
    QTest::newRow("wide: left margin") << QSize(1000, 480) << QPoint(100, 200) << false << QPoint();
    QTest::newRow("wide: picture")
        << QSize(1000, 480) << QPoint(181, 200) << true << QPoint(0, 100);
    // Here the width limits the scale to 1, and 240 of the 600 rows leave 180 above and below.
    QTest::newRow("tall: top margin") << QSize(320, 600) << QPoint(10, 100) << false << QPoint();
    QTest::newRow("tall: picture") << QSize(320, 600) << QPoint(10, 180) << true << QPoint(10, 0);
}

void tst_ImageViewer::cursorInfoMapsToPixels()
{
    QFETCH(QSize, contents);
    QFETCH(QPoint, pos);
    QFETCH(bool, over);
    QFETCH(QPoint, pixel);
    showViewer(contents);
    QSignalSpy cursor(m_viewer, &ImageViewer::cursorInfo);
    moveMouse(m_viewer, m_viewer->contentsRect().topLeft() + pos);
    // Beside the picture the signal stays away altogether; it does not come with an empty reading.
    QCOMPARE(cursor.count(), over ? 1 : 0);
    if (!over)
        return;
    QCOMPARE(cursor[0][0].toPoint(), pixel);
    QCOMPARE(cursor[0][1].toDouble(), m_ramp->data()->tempsC.at(pixel.y() * 320 + pixel.x()));
    QCOMPARE(cursor[0][2].toString(), QString::fromUtf8("\u2103"));
}

void tst_ImageViewer::viewPixmap()
{
    const QPixmap& pixmap = m_viewer->viewPixmap();
    // The pixmap covers the contents without the frame, so its coordinates are simply twice the
    // picture's and at() must not be used on it.
    QCOMPARE(pixmap.size(), QSize(640, 480));
    const QImage plain = pixmap.toImage();
    const ThermalImageData* data = m_ramp->data();
    for (const QPoint& p : { QPoint(0, 0), QPoint(100, 7), QPoint(319, 239) }) {
        // Two opposite corners of the 2 x 2 block have the pixel's exact colour, which smooth
        // scaling would blend with the neighbours.
        for (const QPoint& d : { QPoint(0, 0), QPoint(1, 1) })
            QCOMPARE(plain.pixel(2 * p + d), data->pixels.at(p.y() * 320 + p.x()).rgb());
    }

    QObject* rect = drawWith(ImageViewer::RectangleTool, QPoint(50, 50), QPoint(150, 120));
    QVERIFY(rect);
    const QImage withShape = m_viewer->viewPixmap().toImage();
    QCOMPARE(withShape.size(), QSize(640, 480));
    // The outline runs along the rectangle's left edge at x = 100 (twice pixel 50).
    QCOMPARE(withShape.pixelColor(100, 170), m_viewer->shapeColor());
    // This is picture pixel (100, 85), well inside the rectangle: shapes are outlined and not
    // filled.
    QCOMPARE(withShape.pixel(200, 170), plain.pixel(200, 170));

    qobject_cast<IMeasurementShape*>(rect)->setName("S1");
    const QImage named = m_viewer->viewPixmap().toImage();
    QVERIFY(named != withShape); // the name is drawn beside the shape
    // Still nothing outside the shape and its label.
    QCOMPARE(named.pixel(600, 400), plain.pixel(600, 400));

    m_viewer->setShapeColor(Qt::green);
    QCOMPARE(m_viewer->viewPixmap().toImage().pixelColor(100, 170), QColor(Qt::green));
    // Level 200 lies above a range of 120..121: it takes the palette's last colour.
    m_viewer->setRange(120, 121);
    // Position (400, 0) is picture pixel (200, 0). Its palette entry 255 is stored at 255 - 255 =
    // 0, as in displayRangeColours().
    QCOMPARE(m_viewer->viewPixmap().toImage().pixel(400, 0), data->paletteColors.at(0).rgb());
    // At the full range the pixel had another colour, so the match above comes from the new range.
    QVERIFY(plain.pixel(400, 0) != data->paletteColors.at(0).rgb());
}

void tst_ImageViewer::selectionIsHighlighted()
{
    QObject* circle = drawWith(ImageViewer::CircleTool, QPoint(160, 120), QPoint(190, 120));
    QVERIFY(circle);
    m_viewer->selectShape(circle);
    const QImage selected = m_viewer->grab().toImage();
    m_viewer->selectShape(nullptr);
    const QImage plain = m_viewer->grab().toImage();
    QVERIFY(selected != plain);
    // The report's picture never shows the selection.
    const QImage report = m_viewer->viewPixmap().toImage();
    m_viewer->selectShape(circle);
    m_viewer->setRange(0, 254); // changes, and with it a fresh picture for the report
    m_viewer->setRange(0, 255);
    QCOMPARE(m_viewer->viewPixmap().toImage(), report);
}

void tst_ImageViewer::isothermPanelSaysWhatIsInside_data()
{
    // The ramp holds every level, 20.0 to 35.0 degrees Celsius.
    QTest::addColumn<int>("mode"); // the panel's entry: 1 above, 2 below, 3 between
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("text");
    // Expected wherever the isotherm holds no pixel or all of them, so the user can see which
    // limits would divide the picture.
    const QString span = QStringLiteral("the picture runs from 20.0\u2103 to 35.0\u2103");
    QTest::newRow("above beyond the hottest pixel")
        << 1 << 100.0 << 0.0 << "At or above 100.0\u2103: no pixels; " + span;
    QTest::newRow("below beyond the coldest pixel")
        << 2 << -6.3 << 0.0 << "At or below -6.3\u2103: no pixels; " + span;
    QTest::newRow("below beyond the hottest pixel")
        << 2 << 60.0 << 0.0 << "At or below 60.0\u2103: all 76800 pixels; " + span;
    QTest::newRow("between around the picture")
        << 3 << 10.0 << 40.0 << "From 10.0\u2103 to 40.0\u2103: all 76800 pixels; " + span;
    QTest::newRow("between above the picture")
        << 3 << 36.0 << 50.0 << "From 36.0\u2103 to 50.0\u2103: no pixels; " + span;
    // Levels 170 (30.0 degrees) and up.
    QTest::newRow("above inside the picture")
        << 1 << 30.0 << 0.0 << "At or above 30.0\u2103: 25872 pixels, 33.7 % of the picture";
}

void tst_ImageViewer::isothermPanelSaysWhatIsInside()
{
    QFETCH(int, mode);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, text);
    // The panel is deleted at the end of the test, before cleanup() deletes the viewer it came
    // from.
    QScopedPointer<QWidget> panel(m_viewer->analysisPanel());
    for (const auto& [name, value] :
        { std::pair("isothermLow", low), std::pair("isothermHigh", high) }) {
        auto* field = panel->findChild<QLineEdit*>(name);
        field->setText(QLocale().toString(value, 'f', 1));
        // setText() does not emit editingFinished, which normally follows the Enter key or the
        // loss of focus, so it is emitted by hand to make the panel take the value.
        emit field->editingFinished();
    }
    // Chosen last, when both limits are in place. The modes with one limit are given 0.0 as the
    // high value.
    panel->findChild<QComboBox*>("isothermMode")->setCurrentIndex(mode);
    QCOMPARE(panel->findChild<QLabel*>("isothermResult")->text(), text);
    // The picture shows what the panel counts.
    const QImage picture = m_viewer->picture();
    // Counts by colour alone, so the sum is right only as long as the palette itself does not
    // contain the isotherm's colour.
    int painted = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            painted += picture.pixel(x, y) == m_viewer->isothermColour().rgb();
    QCOMPARE(painted, m_viewer->isothermCount());
}

void tst_ImageViewer::invertedShotIsColouredByTemperature()
{
    // The ramp's level is (x + 2y) mod 256; level 0 stands for 50.0 degrees, level 255 for 10.0.
    m_viewer->setPaletteName(QStringLiteral("whitehot"));
    m_viewer->setImageFile(m_inverted);
    // The palette has white for hot and black for cold. On this shot level 0 is the hottest, so
    // the top left pixel turns white and level 255 black; level 55 gets the grey 255 - 55 = 200.
    QCOMPARE(m_viewer->picture().pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(m_viewer->picture().pixel(255, 0), qRgb(0, 0, 0));
    QCOMPARE(m_viewer->picture().pixel(55, 0), qRgb(200, 200, 200));
    // The range's hot end at level 0, its cold end at level 100: colder levels are black.
    m_viewer->setRange(0, 100);
    QCOMPARE(m_viewer->picture().pixel(0, 0), qRgb(255, 255, 255));
    // Level 50 is halfway between the ends, and 127.5 rounds to 128.
    QCOMPARE(m_viewer->picture().pixel(50, 0), qRgb(128, 128, 128));
    QCOMPARE(m_viewer->picture().pixel(150, 0), qRgb(0, 0, 0));
}

namespace {
// Counts exact matches only, so blended pixels at smooth edges are left out. Without an area the
// whole image is searched; a given area must lie within the image.
int pixelsOf(const QImage& image, QRgb colour, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}
}

void tst_ImageViewer::spotMarksShowWhole_data()
{
    QTest::addColumn<bool>("flat");
    QTest::addColumn<double>("zoom");
    // The ramp's coldest and hottest pixels lie on its top row, the coldest in the corner.
    QTest::newRow("ramp, both on the top edge") << false << 1.0;
    // A flat shot's hottest and coldest pixel are one, its top left corner.
    QTest::newRow("flat shot, one pixel in the corner") << true << 1.0;
}

void tst_ImageViewer::spotMarksShowWhole()
{
    QFETCH(bool, flat);
    QFETCH(double, zoom);
    m_viewer->setImageFile(flat ? m_flat : m_ramp);
    if (zoom > 1.0)
        m_viewer->zoomOneToOne();
    while (m_viewer->zoom() < zoom)
        m_viewer->zoomIn();
    // Shows the picture without marks, so that pixels which have a mark's colour anyway can be
    // deducted below.
    const QImage before = m_viewer->grab().toImage();
    m_viewer->setShowSpots(true);
    const QImage after = m_viewer->grab().toImage();
    // The triangles' fill: red for the hottest, blue for the coldest, each with most of its
    // area in view.
    for (const QRgb fill : { qRgb(230, 30, 30), qRgb(40, 110, 255) }) {
        const int shown = pixelsOf(after, fill) - pixelsOf(before, fill);
        // On the flat shot both marks belong to the same pixel, so this also fails when one of
        // them hides the other or the corner cuts it off.
        QVERIFY2(shown >= 12,
            qPrintable(QStringLiteral("%1 pixels of %2").arg(shown).arg(QColor(fill).name())));
    }
}

void tst_ImageViewer::shapeNamesStayOverSpotTags()
{
    // A dot beside the ramp's hottest pixel (255, 0), its name where the hottest's tag goes:
    // the name is drawn whole whether the spots show or not.
    m_viewer->setShapeColor(QColor(0, 255, 0));
    auto* dot
        = qobject_cast<MeasurementShape*>(drawWith(ImageViewer::DotTool, QPoint(250, 4), QPoint()));
    QVERIFY(dot);
    dot->setName(QStringLiteral("S1"));
    // A new shape is selected at once; without this its highlight would be part of the pictures
    // compared.
    m_viewer->selectShape(nullptr);
    // The label's rectangle goes through the viewer's transform to widget coordinates, which the
    // grabbed images use, and is widened to whole pixels so that no part of the name is cut off.
    const QRect name
        = ShapePainter::labelRect(dot->geometry(), dot->name(), m_viewer->viewTransform())
              .toAlignedRect();
    const QRgb green = qRgb(0, 255, 0);
    const QImage plain = m_viewer->grab().toImage();
    // Makes sure the name is there at all, as the last comparison would also hold for zero pixels
    // on both sides.
    QVERIFY(pixelsOf(plain, green, name) > 0);
    m_viewer->setShowSpots(true);
    const QImage spotted = m_viewer->grab().toImage();
    // The hottest's mark and tag lie on and beside the name.
    const QRect around = name.adjusted(-12, 0, 12, 12);
    // Without a change around the name the marks would not have come near it, and the equal counts
    // below would say nothing.
    QVERIFY(spotted.copy(around) != plain.copy(around));
    QCOMPARE(pixelsOf(spotted, green, name), pixelsOf(plain, green, name));
}

void tst_ImageViewer::isothermLegendOnThePicture_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("legend");
    QTest::newRow("off") << int(Isotherm::Mode::Off) << 30.0 << 0.0 << 0 << QString();
    QTest::newRow("above") << int(Isotherm::Mode::Above) << 30.0 << 0.0 << 0
                           << QStringLiteral("\u2265 30.0 \u2103");
    // The record is given in Celsius and only its text follows the unit: 25.0 * 1.8 + 32 = 77.0.
    QTest::newRow("below in Fahrenheit")
        << int(Isotherm::Mode::Below) << 25.0 << 0.0 << 1 << QStringLiteral("\u2264 77.0 \u2109");
    QTest::newRow("between typed the wrong way round") << int(
        Isotherm::Mode::Between) << 32.5 << 22.0 << 0 << QStringLiteral("22.0 \u2013 32.5 \u2103");
    // Beyond the shot's temperatures nothing is inside; the legend still says what was asked.
    QTest::newRow("above every pixel")
        << int(Isotherm::Mode::Above) << 99.0 << 0.0 << 0 << QStringLiteral("\u2265 99.0 \u2103");
}

void tst_ImageViewer::isothermLegendOnThePicture()
{
    QFETCH(int, mode);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, unit);
    QFETCH(QString, legend);
    m_viewer->setIsothermRecord({ IsothermRecord::Mode(mode), low, high, QColor(Qt::magenta) });
    // Switched after the isotherm was set, so the legend has to follow a unit that changes later.
    m_ramp->setUnit(unit);
    QCOMPARE(m_viewer->isothermLegend(), legend);
    // The swatch in the picture's top left corner, where the ramp's isotherm paints nothing
    // (its top left levels are the coldest); none while the isotherm is off.
    const QImage shown = m_viewer->grab().toImage();
    // At this scale the corner covers 20 x 15 picture pixels. Its highest level is 19 + 2 * 14 =
    // 47, far below the 170 at which an isotherm from 30.0 degrees starts to paint.
    const QRect corner(m_viewer->contentsRect().topLeft(), QSize(40, 30));
    const int swatch = pixelsOf(shown, qRgb(255, 0, 255), corner);
    // Magenta painted by the isotherm cannot be told from that of a legend, so the report's
    // picture is checked only in rows where no pixel is inside.
    if (legend.isEmpty())
        QCOMPARE(swatch, 0);
    else if (mode != int(Isotherm::Mode::Below)) // "below" paints the cold corner itself
        QVERIFY2(swatch > 50, qPrintable(QString::number(swatch)));
    // The report's picture carries no legend: its colour scale marks the band.
    if (m_viewer->isothermCount() == 0)
        QCOMPARE(pixelsOf(m_viewer->viewPixmap().toImage(), qRgb(255, 0, 255)), 0);
}

void tst_ImageViewer::profileFollowsALineWhileItIsDrawn()
{
    QScopedPointer<QWidget> panel(m_viewer->analysisPanel());
    auto* chart = panel->findChild<QtCharts::QChartView*>(QStringLiteral("profileChart"));
    QVERIFY(chart);
    // An empty chart gives a null pointer here and the cast passes null on, so the next check
    // covers both a missing series and one of another kind.
    auto* series = qobject_cast<QtCharts::QXYSeries*>(chart->chart()->series().value(0));
    QVERIFY(series);
    m_viewer->setTool(ImageViewer::LineTool);
    QTest::mousePress(m_viewer, Qt::LeftButton, {}, at(QPoint(10, 50)));
    moveMouse(m_viewer, at(QPoint(30, 50)), Qt::LeftButton);
    // One point per column with both ends included, 10 to 30, while the button is still down and
    // the shape unfinished.
    QCOMPARE(m_viewer->selectedProfile().size(), 21);
    QCOMPARE(series->count(), 21);
    moveMouse(m_viewer, at(QPoint(60, 50)), Qt::LeftButton);
    QCOMPARE(series->count(), 51);
    // Level (x + 2y): the line's last point reads the level of (60, 50).
    QCOMPARE(series->at(50).y(), m_ramp->data()->tempsC.at(50 * 320 + 60));
    QTest::mouseRelease(m_viewer, Qt::LeftButton, {}, at(QPoint(60, 50)));
    // Letting go neither adds a point nor makes a second shape out of the one that was followed
    // during the drag.
    QCOMPARE(series->count(), 51);
    QCOMPARE(m_viewer->shapes().size(), 1);
}

// Creates the QApplication that widgets, the clipboard and the charts need.
QTEST_MAIN(tst_ImageViewer)
void tst_ImageViewer::chartAxesShowRoundDistinctTicks_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // The highest bar the histogram should have. The long line has 301 pixels for 256 levels, so
    // 45 levels occur twice.
    QTest::addColumn<int>("mostPixels"); // at one level

    // Three levels 0.06 degrees apart, each once: the profile spans a tenth of a degree.
    QTest::newRow("short line") << QPoint(10, 50) << QPoint(12, 50) << 1;
    // Levels wrap after 256 columns: some occur twice.
    QTest::newRow("long line") << QPoint(0, 10) << QPoint(300, 10) << 2;
}

void tst_ImageViewer::chartAxesShowRoundDistinctTicks()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, mostPixels);
    // The line stays selected after drawing, and the profile and histogram read below are made
    // from it.
    QVERIFY(drawWith(ImageViewer::LineTool, from, to));
    QScopedPointer<QWidget> panel(m_viewer->analysisPanel());
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.data()));

    // Expects a value axis on both sides of the named chart: first() must not be called on an
    // empty list, and the cast does not check the type.
    const auto axesOf = [&](const char* chartName) {
        auto* view = panel->findChild<QtCharts::QChartView*>(chartName);
        const auto horizontal = view->chart()->axes(Qt::Horizontal);
        const auto vertical = view->chart()->axes(Qt::Vertical);
        return std::make_pair(static_cast<QtCharts::QValueAxis*>(horizontal.first()),
            static_cast<QtCharts::QValueAxis*>(vertical.first()));
    };
    const auto [distance, temperature] = axesOf("profileChart");
    const auto [histogramTemperature, pixels] = axesOf("histogramChart");
    for (const QtCharts::QValueAxis* axis :
        { distance, temperature, histogramTemperature, pixels }) {
        const QStringList labels = axisLabels(axis);
        // With a single label the division by labels.size() - 1 below would be one by zero.
        QVERIFY2(labels.size() >= 2, qPrintable(labels.join(' ')));
        // A set drops repeated texts, so the sizes agree only if no two ticks read the same.
        QCOMPARE(QSet<QString>(labels.cbegin(), labels.cend()).size(), labels.size());
        // Round values: each label reads back as the value of its tick.
        for (int i = 0; i < labels.size(); ++i) {
            const double value
                = axis->min() + i * (axis->max() - axis->min()) / (labels.size() - 1);
            // A tick at 22.97 labelled "23.0" would be 0.03 off and fail, although its label might
            // be the only one of its kind.
            QVERIFY2(qAbs(labels.at(i).toDouble() - value) < 1e-9, qPrintable(labels.join(' ')));
        }
    }
    // Whole pixel counts, the highest bar inside the axis.
    QCOMPARE(pixels->labelFormat(), QStringLiteral("%.0f"));
    QCOMPARE(pixels->min(), 0.0);
    QVERIFY(pixels->max() >= mostPixels);
    // Keeps the bars from shrinking to the foot of the chart: for a highest bar of 1 the axis must
    // end below 3, for 2 below 5.
    QVERIFY(pixels->max() < 2 * mostPixels + 1);

    // The histogram's rows go to the clipboard as the profile's do.
    const QVector<PictureAnalysis::HistogramBin> bins = m_viewer->selectedHistogram();
    auto* copy = panel->findChild<QPushButton*>("copyHistogram");
    QVERIFY(copy->isEnabled());
    copy->click();
    // Skipping empty parts keeps a line break at the end from counting as a row.
    const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), bins.size());
    QCOMPARE(rows.first(),
        QStringLiteral("%1,%2").arg(bins.first().temperature, 0, 'f', 2).arg(bins.first().count));
    int counted = 0;
    for (const QString& row : rows)
        counted += row.section(',', 1).toInt();
    // The counts add up to the length of the line, 3 or 301, so no pixel is lost or put into two
    // bins.
    QCOMPARE(counted, to.x() - from.x() + 1); // one pixel per column

    // A bar shows its count when the mouse is over it.
    auto* tabs = static_cast<QTabWidget*>(panel.data());
    // Brings the histogram's tab to the front, so that its chart is the one on show when the mouse
    // is moved over it.
    tabs->setCurrentIndex(1);
    auto* histogram = panel->findChild<QtCharts::QChartView*>("histogramChart");
    const PictureAnalysis::HistogramBin& bar = bins.at(bins.size() / 2);
    // Aims at half the bar's height, away from its top and foot. The point goes from chart values
    // to the scene and from there to the viewport.
    const QPoint overBar = histogram->mapFromScene(
        histogram->chart()->mapToPosition(QPointF(bar.temperature, 0.5 * bar.count)));
    // A graphics view gets its mouse events through the viewport, so they are sent there and not
    // to the view.
    moveMouse(histogram->viewport(), overBar);
    // The tip gives the temperature with one decimal, while the copied rows have two.
    QCOMPARE(histogram->toolTip(),
        QStringLiteral("%1\u2103: %2 pixels").arg(bar.temperature, 0, 'f', 1).arg(bar.count));
}

#include "tst_imageviewer.moc"
