// viewer.so and plate.so loaded from Lib and wired the way the program wires them.
#include "iimageplate.h"
#include "iimageviewer.h"
#include "shotannotations.h"
#include "shotfixture.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QtTest>

// Stands in for the window's slots, with the very signatures the window declares.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Must be set before the plate can report a range, because slotImagePlateRangeChanged uses it
    // without a null check.
    IImageViewer* viewer = nullptr;
    // One line for each signal heard, in order of arrival. The tests read last() for the newest
    // and compare the whole list where the order or the absence of other signals matters.
    QStringList heard;

public slots:
    void slotImagePlateRangeChanged(int minV, int maxV)
    {
        heard << QString("range %1 %2").arg(minV).arg(maxV);
        // Plate and viewer are not connected to each other. A handle moved on the plate reaches
        // the picture only through this call.
        viewer->setRange(minV, maxV);
    }
    void slotImageViewerShapeParamUpdate(QObject* shape, SelParam* param)
    {
        heard
            << QString("shape %1 %2").arg(shape->metaObject()->className()).arg(param->pixelCount);
    }
    void slotImageViewerFileUpdated(IImageFile* file)
    {
        // The bool prints as a number, so a shot gives "file 1" and a null file, which is allowed
        // here, gives "file 0".
        heard << QString("file %1").arg(file != nullptr);
    }
    void slotImageViewerSelectedShape(const QObject* shape)
    {
        heard << QString("selected %1").arg(shape->metaObject()->className());
    }
    void slotImageViewerCursorInfo(const QPoint& cursor, double, const QString&)
    {
        heard << QString("cursor %1 %2").arg(cursor.x()).arg(cursor.y());
    }
    void slotImageViewerRemovedShape(const QObject* shape)
    {
        heard << QString("removed %1").arg(shape->metaObject()->className());
    }
    void slotUpdateUnit(int unit) { heard << QString("unit %1").arg(unit); }
};

class tst_ViewerPlugins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void castsByIdentifier_data();
    void castsByIdentifier();
    void wiredLikeTheProgram();
    void keptShapesComeBackUnchanged();
    void secondContracts();

private:
    QObject* load(const QString& name);

    // The loaders are members, so the test functions work on the same libraries. What one function
    // leaves set in a plugin may still be there in the next, hence the calls that take the shot
    // away at their ends.
    QPluginLoader m_viewerLoader;
    QPluginLoader m_plateLoader;
};

// Picks the loader by name, with any name but "viewer" going to the plate's, and returns the
// plugin's root object, or null after a warning. Each test calls it afresh: instance() gives the
// living root, or makes a new one if the former was deleted.
QObject* tst_ViewerPlugins::load(const QString& name)
{
    QPluginLoader& loader = name == "viewer" ? m_viewerLoader : m_plateLoader;
    // The path starts at the test's executable, so the working directory plays no part.
    loader.setFileName(QCoreApplication::applicationDirPath() + "/Lib/" + name + ".so");
    QObject* instance = loader.instance();
    if (!instance)
        qWarning() << loader.errorString();
    return instance;
}

void tst_ViewerPlugins::initTestCase()
{
    // Set before either plugin is loaded, so that a QLocale they construct by default is the C one
    // and text does not vary with the machine's settings.
    QLocale::setDefault(QLocale::c());
    // A failure in initTestCase keeps QtTest from running the other functions. wiredLikeTheProgram
    // depends on that, since it uses the result of load() without a check.
    QVERIFY(load("viewer"));
    QVERIFY(load("plate"));
}

void tst_ViewerPlugins::castsByIdentifier_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("iid");
    QTest::addColumn<bool>("answers");
    QTest::newRow("viewer") << "viewer"
                            << "com.qv.IImageViewer" << true;
    QTest::newRow("plate") << "plate"
                           << "com.qv.IImagePlate" << true;
    // The same root object answers for both contracts, so the program needs no second plugin to
    // reach the newer calls.
    QTest::newRow("viewer's second contract") << "viewer"
                                              << "com.qv.IImageViewer2" << true;
    QTest::newRow("plate's second contract") << "plate"
                                             << "com.qv.IImagePlate2" << true;
    QTest::newRow("viewer is no plate 2") << "viewer"
                                          << "com.qv.IImagePlate2" << false;
    QTest::newRow("viewer is no plate") << "viewer"
                                        << "com.qv.IImagePlate" << false;
    QTest::newRow("plate is no viewer") << "plate"
                                        << "com.qv.IImageViewer" << false;
    // Differs from the viewer's interface identifier only by the missing I, so this row fails if
    // anything but the whole string is compared.
    QTest::newRow("metadata id is no interface") << "viewer"
                                                 << "com.qv.ImageViewer" << false;
}

void tst_ViewerPlugins::castsByIdentifier()
{
    QFETCH(QString, plugin);
    QFETCH(QString, iid);
    QFETCH(bool, answers);
    QObject* instance = load(plugin);
    QVERIFY(instance);
    // Only whether there is an answer is compared. The pointer itself is a void* already adjusted
    // to the interface and must not be treated as a QObject.
    QCOMPARE(instance->qt_metacast(iid.toLatin1().constData()) != nullptr, answers);
    QCOMPARE(instance->parent(), nullptr);
}

void tst_ViewerPlugins::wiredLikeTheProgram()
{
    // A static_cast from void* is right only because qt_metacast has adjusted the pointer for this
    // very identifier. Identifier and type have to be changed together.
    auto* viewer = static_cast<IImageViewer*>(load("viewer")->qt_metacast(IImageViewer_iid));
    auto* plate = static_cast<IImagePlate*>(load("plate")->qt_metacast(IImagePlate_iid));
    QVERIFY(viewer && plate);
    QObject* viewerObject = viewer->object();
    QObject* plateObject = plate->object();
    // Repeated calls must give the same object, as the layout, the connections and the mouse
    // events below all have to reach one and the same frame.
    QCOMPARE(viewer->object(), viewerObject);
    QCOMPARE(plate->object(), plateObject);
    auto* viewerFrame = qobject_cast<QFrame*>(viewerObject);
    auto* plateFrame = qobject_cast<QFrame*>(plateObject);
    QVERIFY(viewerFrame && plateFrame);

    // The window takes both frames into its layout.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Adding the frames to the layout makes them children of the window, which deletes them when
    // it goes out of scope at the end of this function. Pointers to them must not be kept for
    // later tests.
    layout->addWidget(viewerFrame, 1);
    layout->addWidget(plateFrame);
    window.resize(900, 520);

    Receiver receiver;
    receiver.viewer = viewer;
    // String connections are matched at run time by their normalised signatures and give a false
    // result on a mismatch. QVERIFY thus proves that the plugin declares each signal just as the
    // window expects it. Sender and receiver share a thread, so the slots run directly and the
    // pointer types need no registration.
    QVERIFY(connect(plateObject, SIGNAL(rangeChanged(int, int)), &receiver,
        SLOT(slotImagePlateRangeChanged(int, int))));
    QVERIFY(connect(viewerObject, SIGNAL(shapeParamUpdate(QObject*, SelParam*)), &receiver,
        SLOT(slotImageViewerShapeParamUpdate(QObject*, SelParam*))));
    QVERIFY(connect(viewerObject, SIGNAL(fileUpdated(IImageFile*)), &receiver,
        SLOT(slotImageViewerFileUpdated(IImageFile*))));
    QVERIFY(connect(viewerObject, SIGNAL(selectedShape(const QObject*)), &receiver,
        SLOT(slotImageViewerSelectedShape(const QObject*))));
    QVERIFY(connect(viewerObject, SIGNAL(cursorInfo(const QPoint&, double, const QString&)),
        &receiver, SLOT(slotImageViewerCursorInfo(const QPoint&, double, const QString&))));
    QVERIFY(connect(viewerObject, SIGNAL(removedShape(const QObject*)), &receiver,
        SLOT(slotImageViewerRemovedShape(const QObject*))));
    QVERIFY(connect(viewerObject, SIGNAL(updateUnit(int)), &receiver, SLOT(slotUpdateUnit(int))));

    window.show();
    // The layout has to have placed the frames before contentsRect() is read below, or the mouse
    // positions would miss.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ShotFixture shots({ { ShotFixture::rampSpec() } });
    QVERIFY2(shots.error().isEmpty(), qPrintable(shots.error()));
    IImageFile* file = shots.file(0);
    QVERIFY(file && file->load());
    viewer->setImageFile(file);
    plate->setImageFile(file);
    QCOMPARE(viewer->imageFile(), file);
    // The comparison covers the whole list, so setting the shot gives one report from the viewer
    // and no range from the plate.
    QCOMPARE(receiver.heard, QStringList { "file 1" });
    QCOMPARE(viewer->viewPixmap().size(), QSize(640, 480));

    // Each tool makes a shape of its class.
    const QRect picture = viewerFrame->contentsRect();
    const QPoint centre = picture.center();
    // The tool numbers are in the order of the class names expected below: 1 makes a Dot, 4 a
    // Circle.
    const int tools[] = { 1, 2, 3, 4 };
    for (int tool : tools) {
        viewer->setTool(tool);
        // The starts lie at -60, -20, 20 and 60 from the centre and each drag goes 25 to the
        // right, so no press falls on the path of an earlier drag.
        const QPoint from = centre + QPoint(40 * tool - 100, 0);
        QTest::mousePress(viewerFrame, Qt::LeftButton, {}, from);
        const QPoint to = from + QPoint(25, 30);
        // Built by hand because QTest::mouseMove cannot say that a button is held. For a move,
        // button() is NoButton and the held left button goes into buttons().
        QMouseEvent move(QEvent::MouseMove, to, viewerFrame->mapToGlobal(to), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewerFrame, &move);
        QTest::mouseRelease(viewerFrame, Qt::LeftButton, {}, to);
    }
    QStringList classes;
    for (QObject* shape : viewer->shapes())
        classes << shape->metaObject()->className();
    QCOMPARE(classes, (QStringList { "Dot", "Line", "Rectangle", "Circle" }));
    // The trailing blank in the filter belongs to the log lines of shapeParamUpdate, which has to
    // come once for each shape drawn.
    QCOMPARE(receiver.heard.filter("shape ").size(), 4);

    // The plate's double click restores the range it set, and the viewer follows.
    const QImage before = viewer->viewPixmap().toImage();
    // The top handle sits at the top of the bar, half a text line below the plate's edge.
    const QRect plateArea = plateFrame->contentsRect();
    const QPoint topHandle(
        plateArea.left() + 14, plateArea.top() + plateFrame->fontMetrics().height() / 2 + 5);
    // A quarter of the plate's height is far enough to change the upper limit clearly, yet stays
    // well above the lower end.
    const QPoint nearTop = topHandle + QPoint(0, plateArea.height() / 4);
    QTest::mousePress(plateFrame, Qt::LeftButton, {}, topHandle);
    QMouseEvent down(QEvent::MouseMove, nearTop, plateFrame->mapToGlobal(nearTop), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plateFrame, &down);
    QTest::mouseRelease(plateFrame, Qt::LeftButton, {}, nearTop);
    // The low end must stay at 0, while for the high end only the leading 1 is fixed, since the
    // exact level depends on the font and the plate's height.
    QVERIFY2(receiver.heard.last().startsWith("range 0 1"), qPrintable(receiver.heard.last()));
    QVERIFY(viewer->viewPixmap().toImage() != before);
    QTest::mouseDClick(plateFrame, Qt::LeftButton, {}, nearTop);
    QCOMPARE(receiver.heard.last(), QString("range 0 255"));
    // Compared pixel by pixel with the four shapes in place, so neither the drag nor the restoring
    // may leave a trace in them.
    QCOMPARE(viewer->viewPixmap().toImage(), before);

    // The unit is set on the file, not on the viewer. The viewer has to notice the change and pass
    // it on as updateUnit.
    file->setUnit(1);
    QCOMPARE(receiver.heard.last(), QString("unit 1"));
    // Emptied so that the next comparison sees the removals alone, which must come in the order in
    // which the shapes were made.
    receiver.heard.clear();
    viewer->removeAllShapes();
    QCOMPARE(receiver.heard,
        (QStringList { "removed Dot", "removed Line", "removed Rectangle", "removed Circle" }));
    QVERIFY(viewer->shapes().isEmpty());
    // Both plugins let go of the file before the fixture it came from leaves scope.
    viewer->setImageFile(nullptr);
    plate->setImageFile(nullptr);
    // The plate lost its file after the viewer did, and "file 0" is still the last line, so the
    // plate reports no range when its shot is taken away.
    QCOMPARE(receiver.heard.last(), QString("file 0"));
    QVERIFY(viewer->viewPixmap().isNull());
}

// A file kept by Kelvo, in its very bytes: one shape of each kind.
static const char keptFile[] = R"({
    "displayRange": {
        "high": 255,
        "low": 0
    },
    "format": "kelvo-annotations",
    "nameCounter": 4,
    "remark": "",
    "shapes": [
        {
            "at": [
                5,
                7
            ],
            "kind": "Dot",
            "name": "S1"
        },
        {
            "a": [
                0,
                0
            ],
            "b": [
                319,
                239
            ],
            "kind": "Line",
            "name": "S2"
        },
        {
            "a": [
                60,
                80
            ],
            "b": [
                10,
                20
            ],
            "kind": "Rectangle",
            "name": "Motor"
        },
        {
            "centre": [
                100,
                90
            ],
            "kind": "Circle",
            "name": "S4",
            "radius": 12
        }
    ],
    "shot": "IR_0001.bmp",
    "version": 1
}
)";

// Takes the kept file through the whole circle: JSON to records, records to shapes in the viewer,
// shapes back to records and those to JSON. Each stage is compared, so a failure shows where
// something was lost.
void tst_ViewerPlugins::keptShapesComeBackUnchanged()
{
    QObject* root = load("viewer");
    auto* viewer = qobject_cast<IImageViewer*>(root);
    auto* viewer2 = qobject_cast<IImageViewer2*>(root);
    QVERIFY(viewer && viewer2);
    ShotFixture shots({ { ShotFixture::rampSpec() } });
    QVERIFY2(shots.error().isEmpty(), qPrintable(shots.error()));
    // The shot has to be set first, as addShapeRecord refuses a record while there is none.
    viewer->setImageFile(shots.file(0));

    ShotAnnotations kept;
    QString reason;
    QCOMPARE(ShotAnnotations::fromJson(keptFile, &kept, &reason), ShotAnnotations::Read::Ok);
    QCOMPARE(kept.shapes.size(), 4);
    for (const ShapeRecord& record : qAsConst(kept.shapes)) {
        QObject* shape = viewer2->addShapeRecord(record);
        QVERIFY(shape);
        auto* measured = qobject_cast<IMeasurementShape*>(shape);
        QVERIFY(measured);
        // The record must come back as given, not tidied. The Rectangle named Motor runs from
        // 60,80 to 10,20, and its corners may not be swapped into order.
        QCOMPARE(measured->record(), record);
    }
    QCOMPARE(viewer->currentShape(), nullptr); // added as kept, not selected
    QCOMPARE(viewer2->shapeRecords(), kept.shapes);
    // Copying keeps the display range, the name counter and the remark, so a difference in the
    // bytes below can only come from the shapes or from the writing itself.
    ShotAnnotations shown = kept;
    shown.shapes = viewer2->shapeRecords();
    // Key order, indentation and the final newline count here too, so a change in how toJson
    // writes must be matched in keptFile.
    QCOMPARE(shown.toJson(QStringLiteral("IR_0001.bmp")), QByteArray(keptFile));

    // A shape off the picture, a circle without radius and a kind of a later version stay out.
    const ShapeRecord refused[] = { { ShapeKind::Rectangle, { 300, 200 }, { 320, 210 }, 0, "A" },
        { ShapeKind::Circle, { 50, 50 }, {}, 0, "B" }, { ShapeKind(5), { 1, 1 }, {}, 0, "C" } };
    // Columns end at 319, as the kept Line shows, so the Rectangle reaching 320 is one too far
    // although its other corner is inside.
    for (const ShapeRecord& record : refused)
        QCOMPARE(viewer2->addShapeRecord(record), nullptr);
    QCOMPARE(viewer->shapes().size(), 4);

    // Renamed by the program, drawn and kept under the new name.
    const QImage before = viewer->viewPixmap().toImage();
    // The name is set on the shape itself and nothing asks the viewer to redraw, yet its next
    // pixmap has to differ.
    qobject_cast<IMeasurementShape*>(viewer->shapes().at(0))->setName("Hot spot");
    QVERIFY(viewer->viewPixmap().toImage() != before);
    QCOMPARE(viewer2->shapeRecords().at(0).name, QStringLiteral("Hot spot"));

    viewer->setImageFile(nullptr);
    QVERIFY(viewer2->shapeRecords().isEmpty());
    QCOMPARE(viewer2->addShapeRecord(kept.shapes.at(0)), nullptr); // no shot, no shape
}

void tst_ViewerPlugins::secondContracts()
{
    QObject* viewerRoot = load("viewer");
    QObject* plateRoot = load("plate");
    auto* viewer = qobject_cast<IImageViewer*>(viewerRoot);
    auto* viewer2 = qobject_cast<IImageViewer2*>(viewerRoot);
    auto* plate = qobject_cast<IImagePlate*>(plateRoot);
    auto* plate2 = qobject_cast<IImagePlate2*>(plateRoot);
    QVERIFY(viewer && viewer2 && plate && plate2);
    ShotFixture shots({ { ShotFixture::rampSpec() } });
    QVERIFY2(shots.error().isEmpty(), qPrintable(shots.error()));
    // This holds because the earlier tests took their shot away from the viewer before they ended.
    QVERIFY(viewer2->paletteTable().isEmpty()); // no shot
    viewer->setImageFile(shots.file(0));
    plate->setImageFile(shots.file(0));

    // Palettes: the names, the shown one and its 256 colours; an unknown name changes nothing.
    const QStringList names = viewer2->paletteNames();
    QVERIFY(names.contains("whitehot") && names.contains(viewer2->paletteName()));
    const QVector<QRgb> camera = viewer2->paletteTable();
    QCOMPARE(camera.size(), 256);
    viewer2->setPaletteName("whitehot");
    // The unknown name follows a known one, so a fall back to some default palette would show up
    // as a change from whitehot.
    viewer2->setPaletteName("no such palette");
    QCOMPARE(viewer2->paletteName(), QStringLiteral("whitehot"));
    // The table starts at the cold end: entry 0 is black and entry 255 white.
    QCOMPARE(viewer2->paletteTable().first(), qRgb(0, 0, 0));
    QCOMPARE(viewer2->paletteTable().last(), qRgb(255, 255, 255));
    QCOMPARE(viewer->object()->property("paletteName").toString(), QStringLiteral("whitehot"));

    // The isotherm as typed in Celsius, shown on the scale while it holds levels of the shot.
    QVERIFY(!viewer2->isothermBand().found);
    const IsothermRecord above { IsothermRecord::Mode::Above, 30.0, 0.0, QColor(Qt::blue) };
    viewer2->setIsothermRecord(above);
    QCOMPARE(viewer2->isothermRecord(), above);
    const IsothermBand band = viewer2->isothermBand();
    QVERIFY(band.found);
    // The band is given in fractions of the scale. With Above it begins where 30 degrees falls on
    // the ramp, past 0.6, and runs to the very top, 1.0.
    QVERIFY2(band.from > 0.6 && band.to == 1.0, qPrintable(QString::number(band.from)));
    viewer2->setIsothermRecord({ IsothermRecord::Mode::Off, 30.0, 0.0, QColor() });
    QCOMPARE(viewer2->isothermRecord().colour, QColor(Qt::blue)); // an invalid colour keeps it
    QVERIFY(!viewer2->isothermBand().found);

    // View settings and zoom steps of the frame.
    viewer2->setShowSpots(true);
    viewer2->setPixelGrid(true);
    QVERIFY(viewer->object()->property("showSpots").toBool());
    QVERIFY(viewer->object()->property("pixelGrid").toBool());
    // Reads the property anew at each call, so it gives the zoom after the latest step.
    const auto zoom = [viewer] { return viewer->object()->property("zoom").toDouble(); };
    viewer2->zoomOneToOne();
    QCOMPARE(zoom(), 1.0);
    viewer2->zoomToFit();
    QVERIFY(viewer->object()->property("zoomFitted").toBool());
    // Kept before stepping, since the next two checks are relative to it. A fit of 2 would go to
    // 2.5 and back to 2; QCOMPARE allows for rounding in doubles.
    const double fit = zoom();
    viewer2->zoomIn();
    QCOMPARE(zoom(), fit * 1.25);
    viewer2->zoomOut();
    QCOMPARE(zoom(), fit);
    QWidget* panel = viewer2->analysisPanel();
    QVERIFY(panel);
    QCOMPARE(viewer2->analysisPanel(), panel);
    QCOMPARE(panel->parent(), nullptr);
    // The panel comes without a parent and nothing here has given it one, so the caller has to
    // delete it.
    delete panel;

    // The plate shows a range as told and reports it; its palette follows the program.
    QSignalSpy ranges(plate->object(), SIGNAL(rangeChanged(int, int)));
    // The limits are given the wrong way round on purpose: the plate has to put them in order and
    // report 10 and 200, once.
    plate2->showRange(200, 10);
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.at(0), (QVariantList { 10, 200 }));
    plate2->setPaletteName("rainbow");
    QCOMPARE(plate->object()->property("paletteName").toString(), QStringLiteral("rainbow"));

    viewer->setImageFile(nullptr);
    plate->setImageFile(nullptr);
}

// Makes a QApplication, which the frames need. The moc file is included below because the Q_OBJECT
// classes are declared in this source file.
QTEST_MAIN(tst_ViewerPlugins)
#include "tst_viewerplugins.moc"
