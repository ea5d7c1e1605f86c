#include "urlcatcher.h"
#include "apptestsupport.h"
#include "realpluginlib.h"
#include "selmodel.h"
#include "translations.h"
#include "imageinfo.h"

#include "iimagelister.h"
#include "iimageplate.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QTableView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QToolBar>
#include <QRegularExpression>
#include <QtTest>

using namespace AppTest;
using namespace RealPlugins;

// The viewer's tools in the window with the real companion plug-ins: palettes, zoom and pan.
// Temperatures are checked against the calibration line the shots were written with, not
// against what the program computed elsewhere.
class tst_ViewTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteColoursViewerAndPlateAndIsRemembered();
    void zoomAndPanKeepReadoutAndShapesExact();
    void spotsProfileHistogramAndIsotherm();
    void brokenCalibrationShowsNothingAndSaysWhy();
    void deltaAgainstAReferenceInTableAndReport();
    void referenceSelectionAndRemoveStayOneTruth();
    void typedAndKeptRange();
    void everyTemperatureFieldTakesTheWindowsFormat();
    void settingsShowWholeInGermanAt1280();

private:
    struct Session : WindowSession
    {
        QFrame* plate = nullptr;
    };
    // A window on fresh plug-ins showing the card's shot name; options from optionsSource when
    // given.
    bool open(Session* session, const QString& name, const QString& optionsSource = QString());
    // Opens the card's shot name in the session's window, as a double click in the list does.
    bool show(Session* session, const QString& name);
    static QAction* menuAction(Session& session, const char* objectName)
    {
        return session.window->viewMenu()->findChild<QAction*>(objectName);
    }

    QTemporaryDir m_dir;
    QString m_card;
};

namespace {
// The ramp shot: level (x + 2y) mod 256, written with the default calibration, which puts
// level L at 20 + 15 L / 255 degrees Celsius.
quint8 rampLevel(int x, int y)
{
    return quint8((x + 2 * y) % 256);
}

double rampCelsius(QPoint pixel)
{
    return 20.0 + 15.0 * rampLevel(pixel.x(), pixel.y()) / 255.0;
}
}

void tst_ViewTools::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_card = m_dir.filePath(QStringLiteral("card"));
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("halves.bmp"), halvesSpec()));
    QVERIFY(ShotWriter::write(
        QDir(m_card).filePath("ramp.bmp"), ShotWriter::makeSpec(320, 240, rampLevel)));
    // For the kept range, shots no other test draws on: the ramp, and the same levels
    // calibrated wider, level L at 10 + 40 L / 255 degrees Celsius.
    // Annotations are kept by a shot's content: the narrow ramp differs from the ramp in its
    // emissivity.
    ShotSpec narrow = ShotWriter::makeSpec(320, 240, rampLevel);
    narrow.emissivity = 90;
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("narrow.bmp"), narrow));
    // For typing into every field: a ramp of its own, its whole range 20 to 35 degrees.
    ShotSpec entry = ShotWriter::makeSpec(320, 240, rampLevel);
    entry.emissivity = 80;
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("entry.bmp"), entry));
    // Hotter than the kept range reaches: level L at 40 + 20 L / 255 degrees Celsius.
    ShotSpec hot = ShotWriter::makeSpec(320, 240, rampLevel);
    hot.highTemp = 600;
    hot.lowTemp = 400;
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("hot.bmp"), hot));
    ShotSpec wide = ShotWriter::makeSpec(320, 240, rampLevel);
    wide.highTemp = 500;
    wide.lowTemp = 100;
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("wide.bmp"), wide));
    // Both calibration points on one level: no temperature can be computed.
    ShotSpec broken = ShotWriter::makeSpec(320, 240, rampLevel);
    broken.highLevel = broken.lowLevel = 40;
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("uncalibrated.bmp"), broken));
}

bool tst_ViewTools::open(Session* session, const QString& name, const QString& optionsSource)
{
    if (!session->start(Session::Shown::Exposed, optionsSource))
        return false;
    Widget* window = session->window.get();
    // Room for the viewer beside the panels, as on a desktop screen.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1600, 1000);
    session->plate = qobject_cast<QFrame*>(
        session->lib->part<IImagePlate>("plate.so", IImagePlate_iid)->object());
    window->loadFolder(m_card, true);
    return show(session, name);
}

bool tst_ViewTools::show(Session* session, const QString& name)
{
    Widget* window = session->window.get();
    IShotStore* store = session->lib->shotStore();
    IImageFile* file = nullptr;
    for (IImageFile* candidate : store->files()) {
        if (candidate->fileInfo().fileName() == name)
            file = candidate;
    }
    if (!file)
        return false;
    // Opened as the lister's double click opens it.
    auto* list = window->findChild<QListWidget*>("Lister");
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (ListerRole::imageFileOf(item->data(ListerRole::ImageFile)) == file)
            emit list->itemDoubleClicked(item);
    }
    return window->currentFile() == file
        && QTest::qWaitFor([&] { return session->viewer->isVisible(); });
}

void tst_ViewTools::paletteColoursViewerAndPlateAndIsRemembered()
{
    QString savedOptions = m_dir.filePath(QStringLiteral("saved-options.xml"));
    {
        Session s;
        QVERIFY(open(&s, QStringLiteral("halves.bmp")));
        IImageViewer* viewer = s.lib->viewer();
        const QImage camera = viewer->viewPixmap().toImage();
        QCOMPARE(s.window->paletteName(), QStringLiteral("camera"));

        // Every palette the viewer offers is in the menu, the camera's checked.
        auto* paletteMenu = s.window->viewMenu()->findChild<QMenu*>("paletteMenu");
        QVERIFY(paletteMenu);
        QStringList names;
        QAction* whiteHot = nullptr;
        for (QAction* action : paletteMenu->actions()) {
            names.append(action->data().toString());
            if (action->data().toString() == QLatin1String("whitehot"))
                whiteHot = action;
            QCOMPARE(action->isChecked(), action->data().toString() == QLatin1String("camera"));
        }
        QCOMPARE(
            names, QStringList({ "camera", "whitehot", "blackhot", "rainbow", "highcontrast" }));
        // Chosen in the Settings panel, the context menu follows.
        auto* paletteBox = s.window->findChild<QComboBox*>("cbPalette");
        QVERIFY(paletteBox && paletteBox->isVisible());
        QCOMPARE(paletteBox->count(), names.size());
        QCOMPARE(paletteBox->currentText(), QStringLiteral("Camera"));
        paletteBox->setCurrentIndex(names.indexOf("whitehot"));
        emit paletteBox->activated(paletteBox->currentIndex());
        QVERIFY(whiteHot->isChecked());

        // Left half level 0 (black), right half level 255 (white), in the viewer and the
        // report's picture alike; the plate's bar runs from white to black.
        const QImage grey = viewer->viewPixmap().toImage();
        QVERIFY(grey != camera);
        QCOMPARE(grey.pixel(10, 10), qRgb(0, 0, 0));
        QCOMPARE(grey.pixel(630, 470), qRgb(255, 255, 255));
        QCOMPARE(s.plate->property("paletteName").toString(), QStringLiteral("whitehot"));
        const QImage plate = s.plate->grab().toImage();
        bool white = false;
        bool black = false;
        for (int y = 0; y < plate.height(); ++y) {
            for (int x = 0; x < plate.width(); ++x) {
                white |= plate.pixel(x, y) == qRgb(255, 255, 255);
                black |= plate.pixel(x, y) == qRgb(0, 0, 0);
            }
        }
        QVERIFY(white && black);
        QVERIFY(s.window->close());
        QVERIFY(QFile::copy(s.lib->optionsPath(), savedOptions));
    }
    QFile saved(savedOptions);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("<Palette>whitehot</Palette>"));

    // The next start shows shots in the remembered palette.
    Session again;
    QVERIFY(open(&again, QStringLiteral("halves.bmp"), savedOptions));
    QCOMPARE(again.window->paletteName(), QStringLiteral("whitehot"));
    QCOMPARE(again.lib->viewer()->viewPixmap().toImage().pixel(10, 10), qRgb(0, 0, 0));
}

void tst_ViewTools::zoomAndPanKeepReadoutAndShapesExact()
{
    Session s;
    QVERIFY(open(&s, QStringLiteral("ramp.bmp")));
    QFrame* viewer = s.viewer;
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitFor([&] { return viewer->width() > 300; }));
    const double fit = viewer->property("zoom").toDouble();
    QVERIFY(viewer->property("zoomFitted").toBool());

    // Three wheel notches in, about a point of the picture.
    const QPoint anchor = viewer->rect().center() + QPoint(30, 20);
    QSignalSpy readouts(viewer, SIGNAL(cursorInfo(QPoint, double, QString)));
    moveOn(viewer, anchor);
    QCOMPARE(readouts.size(), 1);
    const QPoint before = readouts.last().at(0).toPoint();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(anchor), QPointF(viewer->mapToGlobal(anchor)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer, &wheel);
    }
    QVERIFY(!viewer->property("zoomFitted").toBool());
    QCOMPARE(viewer->property("zoom").toDouble(), fit * 1.25 * 1.25 * 1.25);
    moveOn(viewer, anchor);
    const QPoint after = readouts.last().at(0).toPoint();
    QVERIFY2(qAbs(after.x() - before.x()) <= 1 && qAbs(after.y() - before.y()) <= 1,
        qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                       .arg(before.x())
                       .arg(before.y())
                       .arg(after.x())
                       .arg(after.y())));

    // Ctrl+- and Ctrl++ step by 1.25; Ctrl+0 fits, Ctrl+1 shows one picture pixel per pixel.
    viewer->setFocus();
    QTest::keyClick(viewer, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(viewer->property("zoom").toDouble(), fit * 1.25 * 1.25);
    QTest::keyClick(viewer, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(viewer->property("zoom").toDouble(), fit * 1.25 * 1.25 * 1.25);
    QTest::keyClick(viewer, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(viewer->property("zoomFitted").toBool());
    QTest::keyClick(viewer, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(viewer->property("zoom").toDouble(), 1.0);
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(viewer, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(viewer->property("zoom").toDouble(), 32.0);

    // At 32x, every readout in a stretch of the view is the temperature of its pixel, and
    // neighbouring view pixels step through picture pixels 32 view pixels apart.
    readouts.clear();
    const QPoint start = viewer->rect().center();
    for (int dx = 0; dx < 96; dx += 4)
        moveOn(viewer, start + QPoint(dx, 0));
    QCOMPARE(readouts.size(), 24);
    for (const QList<QVariant>& readout : qAsConst(readouts))
        QVERIFY(qAbs(readout.at(1).toDouble() - rampCelsius(readout.at(0).toPoint())) < 1e-9);
    const int first = readouts.first().at(0).toPoint().x();
    const int last = readouts.last().at(0).toPoint().x();
    QVERIFY(last - first >= 2 && last - first <= 3);

    // A middle-button drag pans: the pixel under the mouse moves by the drag over the zoom.
    moveOn(viewer, start);
    const QPoint underBefore = readouts.last().at(0).toPoint();
    QTest::mousePress(viewer, Qt::MiddleButton, Qt::NoModifier, start);
    moveOn(viewer, start + QPoint(64, 32), Qt::MiddleButton);
    QTest::mouseRelease(viewer, Qt::MiddleButton, Qt::NoModifier, start + QPoint(64, 32));
    moveOn(viewer, start);
    QCOMPARE(readouts.last().at(0).toPoint(), underBefore - QPoint(2, 1));

    // A dot drawn at 32x measures the pixel the readout names there.
    readouts.clear();
    const QPoint dotAt = start + QPoint(5, 5);
    moveOn(viewer, dotAt);
    const QPoint dotPixel = readouts.last().at(0).toPoint();
    QSignalSpy shapes(viewer, SIGNAL(shapeParamUpdate(QObject*, SelParam*)));
    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, dotAt);
    QCOMPARE(shapes.size(), 1);
    const SelParam* param = shapes.last().at(1).value<SelParam*>();
    QVERIFY(qAbs(param->high - rampCelsius(dotPixel)) < 1e-9);
    QCOMPARE(param->pixelCount, 1);
}

void tst_ViewTools::spotsProfileHistogramAndIsotherm()
{
    Session s;
    QVERIFY(open(&s, QStringLiteral("ramp.bmp")));
    QFrame* viewer = s.viewer;
    IImageViewer* viewerPart = s.lib->viewer();
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);

    // Spots: the hottest pixel is level 255 first met at (255, 0), the coldest level 0 at
    // (0, 0); in the report's picture (twice the size) the marks change those places only,
    // the corner's mark moved in just far enough to show whole.
    const QImage plain = viewerPart->viewPixmap().toImage();
    menuAction(s, "actSpots")->setChecked(true);
    QVERIFY(viewer->property("showSpots").toBool());
    const QImage marked = viewerPart->viewPixmap().toImage();
    QVERIFY(marked.pixel(511, 2) != plain.pixel(511, 2));
    QVERIFY(marked.pixel(6, 5) != plain.pixel(6, 5));
    QCOMPARE(marked.pixel(300, 400), plain.pixel(300, 400));
    menuAction(s, "actSpots")->setChecked(false);
    QCOMPARE(viewerPart->viewPixmap().toImage(), plain);

    // The panel: without a line, no profile and the reason why; the histogram of everything.
    menuAction(s, "actAnalysis")->setChecked(true);
    auto* panel = s.window->findChild<QTabWidget*>("analysisPanel");
    QVERIFY(panel && panel->isVisible());
    auto* copy = panel->findChild<QPushButton*>("copyProfile");
    QVERIFY(!copy->isEnabled());
    QCOMPARE(panel->findChild<QLabel*>("histogramTitle")->text(), QStringLiteral("Whole picture"));
    auto* histogram = panel->findChild<QtCharts::QChartView*>("histogramChart");
    const auto spikes
        = static_cast<QtCharts::QXYSeries*>(histogram->chart()->series().first())->pointsVector();
    QCOMPARE(spikes.size(), 256 * 3); // every level occurs in the ramp
    double pixels = 0;
    for (int i = 1; i < spikes.size(); i += 3)
        pixels += spikes.at(i).y();
    QCOMPARE(pixels, 320.0 * 240.0);

    // A line across row 100: one profile point per pixel, each the temperature of its pixel.
    QVERIFY(QTest::qWaitFor([&] { return viewer->height() > 150; }));
    s.window->findChild<QAction*>("actLine")->trigger();
    QSignalSpy shapes(viewer, SIGNAL(shapeParamUpdate(QObject*, SelParam*)));
    dragOnViewer(viewer, QPoint(20, 100), QPoint(300, 100));
    QCOMPARE(shapes.size(), 1);
    const SelParam* line = shapes.last().at(1).value<SelParam*>();
    QVERIFY(copy->isEnabled());
    auto* profile = panel->findChild<QtCharts::QChartView*>("profileChart");
    const auto points
        = static_cast<QtCharts::QXYSeries*>(profile->chart()->series().first())->pointsVector();
    QCOMPARE(points.size(), 281);
    QCOMPARE(line->pixelCount, 281);
    double low = points.first().y();
    double high = low;
    for (const QPointF& point : points) {
        QVERIFY(qAbs(point.y() - rampCelsius(QPoint(20 + int(point.x()), 100))) < 1e-9);
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    QCOMPARE(high, line->high);
    QCOMPARE(low, line->low);
    copy->click();
    const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 281);
    QCOMPARE(rows.at(5), QStringLiteral("5.000,%1").arg(rampCelsius(QPoint(25, 100)), 0, 'f', 2));
    // The histogram now is the line's.
    QCOMPARE(panel->findChild<QLabel*>("histogramTitle")->text(), QStringLiteral("Measurement S1"));

    // An isotherm above 30 C: level 170 and up, counted over the whole picture, painted in its
    // default magenta.
    panel->setCurrentIndex(2);
    auto* mode = panel->findChild<QComboBox*>("isothermMode");
    auto* lowBox = panel->findChild<QLineEdit*>("isothermLow");
    lowBox->setText(QStringLiteral("30"));
    emit lowBox->editingFinished();
    mode->setCurrentIndex(1);
    int inside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            inside += rampCelsius(QPoint(x, y)) >= 30.0 - 1e-9 ? 1 : 0;
    const QString expected
        = QStringLiteral("At or above 30.0\u2103: %1 pixels, %2 % of the picture")
              .arg(QLocale().toString(inside))
              .arg(QLocale().toString(100.0 * inside / 76800, 'f', 1));
    auto* result = panel->findChild<QLabel*>("isothermResult");
    QCOMPARE(result->text(), expected);
    const QImage isotherm = viewerPart->viewPixmap().toImage();
    QCOMPARE(isotherm.pixel(2 * 170 + 1, 1), qRgb(255, 0, 255)); // level 170
    QVERIFY(isotherm.pixel(2 * 169 + 1, 1) != qRgb(255, 0, 255));

    // In Fahrenheit the typed value follows and the same pixels stay inside.
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(1);
    QCOMPARE(lowBox->text(), QStringLiteral("86.0"));
    QVERIFY(result->text().startsWith(
        QStringLiteral("At or above 86.0\u2109: %1 pixels").arg(QLocale().toString(inside))));
}

// Keeps exported reports from being opened on the test machine.
// Opening the report goes to a stand-in for the desktop, which has a PDF viewer.
using UrlSink = UrlCatcher;

// The text of the report the window exports of its shot: one page, or all for 0; empty when
// anything fails.
QString exportedReportText(WindowSession& s, int page = 0)
{
    QTemporaryDir target;
    const QString pdf = target.filePath(QStringLiteral("report.pdf"));
    s.window->setSaveFileDialog(
        [pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
    UrlSink sink;
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        s.window->findChild<QAction*>("actionExport")->trigger();
        if (answerer.seen().size() != 1)
            return QString();
    }
    QStringList arguments = { "-layout", pdf, "-" };
    if (page > 0)
        arguments = QStringList { "-f", QString::number(page), "-l", QString::number(page) } + arguments;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), arguments);
    if (!text.waitForFinished(30000) || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

void tst_ViewTools::brokenCalibrationShowsNothingAndSaysWhy()
{
    Session s;
    QVERIFY(open(&s, QStringLiteral("uncalibrated.bmp")));
    menuAction(s, "actAnalysis")->setChecked(true);
    menuAction(s, "actSpots")->setChecked(true);
    auto* panel = s.window->findChild<QTabWidget*>("analysisPanel");
    const QString why = QStringLiteral(
        "This shot holds no usable temperatures (its calibration is broken), so there is "
        "nothing to plot.");
    QStringList notes;
    for (QLabel* label : panel->findChildren<QLabel*>())
        notes.append(label->text());
    QCOMPARE(notes.count(why), 2); // the profile's and the histogram's
    auto* mode = panel->findChild<QComboBox*>("isothermMode");
    mode->setCurrentIndex(1);
    QCOMPARE(panel->findChild<QLabel*>("isothermResult")->text(), why);
    // No mark, no NaN: the picture is the plain one.
    QVERIFY(!s.lib->viewer()->viewPixmap().isNull());

    // Wherever a temperature would be, "--": the readout, the information table's average, the
    // plate, the range fields, the measurement table and the report; "nan" nowhere.
    QFrame* viewer = s.viewer;
    QTest::mouseClick(viewer, Qt::LeftButton, {}, viewerPoint(viewer, 10, 10));
    QTest::mouseMove(viewer, viewerPoint(viewer, 30, 30));
    const QString dashes = QStringLiteral("--");
    const QRegularExpression nan(QStringLiteral("\\b(nan|inf)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QTRY_VERIFY(s.window->findChild<QLabel*>("lblCursorInfo")->text().endsWith("--\u2103"));
    auto* info = s.window->findChild<QTableWidget*>("tblImageInfo");
    QCOMPARE(info->item(ImageInfo::AverageTempRow, 1)->text(), dashes);
    QCOMPARE(s.plate->property("lowText").toString(), "--\u2103");
    QCOMPARE(s.window->findChild<QLineEdit*>("rangeLow")->text(), dashes);
    QCOMPARE(s.window->findChild<QLineEdit*>("rangeHigh")->text(), dashes);
    QAbstractItemModel* shapes = s.window->findChild<QTableView*>("tblImageSels")->model();
    QCOMPARE(shapes->rowCount(), 1);
    for (int column = 2; column < 5; ++column)
        QCOMPARE(shapes->index(0, column).data().toString(), dashes);
    for (QLabel* label : s.window->findChildren<QLabel*>())
        QVERIFY2(!nan.match(label->text()).hasMatch(), qPrintable(label->text()));

    const QString report = exportedReportText(s);
    QVERIFY2(!nan.match(report).hasMatch(), qPrintable(report));
    QVERIFY2(report.contains(dashes), qPrintable(report));
}

void tst_ViewTools::deltaAgainstAReferenceInTableAndReport()
{
    Session s;
    QVERIFY(open(&s, QStringLiteral("ramp.bmp")));
    QFrame* viewer = s.viewer;
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitFor([&] { return viewer->height() > 150; }));
    // Two dots: S1 on level 30, S2 on level 220.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, viewerPoint(viewer, 10, 10));
    QTest::mouseClick(viewer, Qt::LeftButton, {}, viewerPoint(viewer, 200, 10));
    auto* sels = s.window->findChild<QTableView*>("tblImageSels");
    QAbstractItemModel* model = sels->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->columnCount(), 5);

    // S2 becomes the reference: S1 reads its High minus S2's.
    const QPoint row2 = sels->visualRect(model->index(1, 0)).center();
    QCOMPARE(rightClick(sels, row2, QStringLiteral("Set as reference")),
        QStringList({ "Remove", "Copy", "Set as reference" }));
    QCOMPARE(model->columnCount(), 6);
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("\u0394T"));
    const double delta = rampCelsius(QPoint(10, 10)) - rampCelsius(QPoint(200, 10));
    QCOMPARE(model->index(0, 5).data().toString(), QLocale().toString(delta, 'f', 1));
    QCOMPARE(model->index(1, 5).data().toString(), QStringLiteral("0.0"));
    // In Fahrenheit a difference is 1.8 times as large.
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(1);
    QCOMPARE(model->index(0, 5).data().toString(), QLocale().toString(delta * 1.8, 'f', 1));
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(0);

    // The report's table carries the column.
    const QString table = exportedReportText(s);
    QVERIFY2(table.contains(QStringLiteral("\u0394T")), qPrintable(table));
    QVERIFY2(table.contains(QLocale().toString(delta, 'f', 1)), qPrintable(table));

    // Cleared, the table has its five columns again.
    QCOMPARE(rightClick(sels, row2, QStringLiteral("Clear reference")),
        QStringList({ "Remove", "Copy", "Clear reference" }));
    QCOMPARE(model->columnCount(), 5);
}

void tst_ViewTools::referenceSelectionAndRemoveStayOneTruth()
{
    Session s;
    QVERIFY(open(&s, QStringLiteral("ramp.bmp")));
    QFrame* viewer = s.viewer;
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitFor([&] { return viewer->height() > 150; }));
    s.window->findChild<QAction*>("actRemoveAll")->trigger(); // what another test kept
    for (int x : { 10, 100, 200 })
        QTest::mouseClick(viewer, Qt::LeftButton, {}, viewerPoint(viewer, x, 10));
    auto* sels = s.window->findChild<QTableView*>("tblImageSels");
    QAbstractItemModel* model = sels->model();
    QCOMPARE(model->rowCount(), 3);
    const auto names = [model] {
        QStringList list;
        for (int row = 0; row < model->rowCount(); ++row)
            list.append(model->index(row, 0).data().toString());
        return list;
    };
    const auto rowCentre
        = [sels, model](int row) { return sels->visualRect(model->index(row, 0)).center(); };
    const auto highlighted = [sels] {
        const QModelIndexList rows = sels->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().data().toString() : QString();
    };
    QToolBar* bar = s.window->findChild<QToolBar*>("toolBarImageViewer");
    QWidget* remove = bar->widgetForAction(s.window->findChild<QAction*>("actEraser"));
    QVERIFY(remove);

    // S1 selected, S2 made the reference from its menu, then S3 picked: Remove takes S3.
    QTest::mouseClick(sels->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(highlighted(), QStringLiteral("S1"));
    rightClick(sels, rowCentre(1), QStringLiteral("Set as reference"));
    QCOMPARE(highlighted(), QStringLiteral("S2"));
    QTest::mouseClick(sels->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QCOMPARE(highlighted(), QStringLiteral("S3"));
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(names(), QStringList({ "S1", "S2" }));
    QCOMPARE(model->columnCount(), 6);
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("Ref"));
    QVERIFY(model->index(1, 0).data(SelModel::ReferenceRole).toBool());
    QVERIFY(!model->index(0, 0).data(SelModel::ReferenceRole).toBool());

    // A change of unit reports every shape again: the highlighted row stays the viewer's shape.
    QTest::mouseClick(sels->viewport(), Qt::LeftButton, {}, rowCentre(0));
    auto* unit = s.window->findChild<QComboBox*>("cbUnit");
    unit->setCurrentIndex(1);
    unit->setCurrentIndex(0);
    QCOMPARE(highlighted(), QStringLiteral("S1"));
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(names(), QStringList({ "S2" }));
    QCOMPARE(model->columnCount(), 6);

    // Picked with the keyboard and removed, the reference takes its column with it.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, viewerPoint(viewer, 50, 50));
    QCOMPARE(names(), QStringList({ "S2", "S4" }));
    sels->setFocus();
    QTest::keyClick(sels, Qt::Key_Up);
    QCOMPARE(highlighted(), QStringLiteral("S2"));
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(names(), QStringList({ "S4" }));
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QString());
}

void tst_ViewTools::typedAndKeptRange()
{
    // Typed in the locale's format: a German window, German numbers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto english = qScopeGuard(
        [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    const QString celsius = QStringLiteral("\u2103");
    Session s;
    QVERIFY(open(&s, QStringLiteral("narrow.bmp")));
    IImageViewer* viewer = s.lib->viewer();
    auto* paletteBox = s.window->findChild<QComboBox*>("cbPalette");
    paletteBox->setCurrentIndex(paletteBox->findData("whitehot"));
    emit paletteBox->activated(paletteBox->currentIndex());
    auto* low = s.window->findChild<QLineEdit*>("rangeLow");
    auto* high = s.window->findChild<QLineEdit*>("rangeHigh");
    auto* keep = s.window->findChild<QCheckBox*>("keepRange");
    auto* hint = s.window->findChild<QLabel*>("rangeHint");
    QVERIFY(low && high && keep && hint);
    QVERIFY(low->isVisible() && !keep->isChecked());
    QCOMPARE(low->text() + '|' + high->text(), QStringLiteral("20,0|35,0"));

    const auto type = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    const auto plateTexts = [&s] {
        return s.plate->property("lowText").toString() + '|'
            + s.plate->property("highText").toString();
    };
    // Every picture pixel in the white-hot grey of its ramp level under the range minV..maxV,
    // the palette spread linearly between them; the viewer shows each pixel as 2 x 2.
    const auto checkPixels = [viewer](int minV, int maxV) {
        const QImage image = viewer->viewPixmap().toImage();
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int level = rampLevel(x, y);
                const int grey = level <= minV ? 0
                    : level >= maxV            ? 255
                                    : int(std::lround((level - minV) * 255.0 / (maxV - minV)));
                if (image.pixel(2 * x + 1, 2 * y + 1) != qRgb(grey, grey, grey)) {
                    qWarning("pixel %d,%d of level %d is %x, expected grey %d", x, y, level,
                        image.pixel(2 * x + 1, 2 * y + 1), grey);
                    return false;
                }
            }
        }
        return true;
    };

    // 24 and 32 degrees are the levels 68 and 204 of the narrow ramp (20 + 15 L / 255).
    type(low, QStringLiteral("24,0"));
    type(high, QStringLiteral("32"));
    QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
    QCOMPARE(low->text() + '|' + high->text(), QStringLiteral("24,0|32,0"));
    QVERIFY(hint->isHidden());
    QVERIFY(checkPixels(68, 204));

    // Refused with a hint, and nothing applied.
    const QImage applied = viewer->viewPixmap().toImage();
    const struct
    {
        QLineEdit* field;
        QString text;
        QString hint;
    } refusals[] = {
        { low, "24.5",
            QString::fromUtf8("Verwenden Sie ein Komma für Dezimalstellen: 24,5 (nicht "
                              "„24.5“).") },
        { high, "warm",
            QString::fromUtf8("„warm“ ist keine Temperatur: Geben Sie eine Zahl wie 36,6 ein.") },
    };
    {
        // The hints as a German user reads them; the translators go with the block.
        Translations translations;
        QVERIFY(translations.install(QStringLiteral("GER")));
        for (const auto& refusal : refusals) {
            type(refusal.field, refusal.text);
            QVERIFY(hint->isVisible());
            QCOMPARE(hint->text(), refusal.hint);
            QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
            QCOMPARE(viewer->viewPixmap().toImage(), applied);
            // Mended back to the range shown: nothing to apply, and the hint goes.
            type(refusal.field, refusal.field == low ? "24,0" : "32,0");
            QVERIFY(hint->isHidden());
        }
        // Both ends typed, in the wrong order.
        type(low, QStringLiteral("33"));
        type(high, QStringLiteral("20"));
        QCOMPARE(hint->text(),
            QString("Das untere Ende (33,0%1) muss unter dem oberen Ende (20,0%1) liegen.")
                .arg(celsius));
        QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
        type(low, QStringLiteral("24,0"));
        type(high, QStringLiteral("32,0"));
        QVERIFY(hint->isHidden());
    }

    // One end typed past the other, shown one is no error: it waits for the other end, and only
    // then is the range applied (33 and 34.5 degrees are the levels 221 and 246).
    type(low, QStringLiteral("33"));
    QCOMPARE(hint->text(),
        QStringLiteral("Now type the other end: the range applies when both ends are typed."));
    QCOMPARE(low->text(), QStringLiteral("33"));
    QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
    type(high, QStringLiteral("34,5"));
    QVERIFY(hint->isHidden());
    QVERIFY(checkPixels(221, 246));
    type(low, QStringLiteral("24"));
    type(high, QStringLiteral("32"));
    QVERIFY(checkPixels(68, 204));

    // Kept: the next shot shows the same temperatures, at its own levels: 24 and 32 degrees are
    // the levels 89 and 140 of the wide shot (10 + 40 L / 255).
    keep->setChecked(true);
    type(low, QStringLiteral("24"));
    QVERIFY(show(&s, QStringLiteral("wide.bmp")));
    const auto wideCelsius = [](int level) { return 10.0 + 40.0 * level / 255.0; };
    QCOMPARE(plateTexts(),
        QString("%1%3|%2%3")
            .arg(QLocale().toString(wideCelsius(89), 'f', 1),
                QLocale().toString(wideCelsius(140), 'f', 1), celsius));
    QCOMPARE(low->text(), QLocale().toString(wideCelsius(89), 'f', 1));
    QVERIFY(checkPixels(89, 140));

    // A unit switch converts the shown range, and the kept one still stands for Celsius.
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(1);
    const auto fahrenheit
        = [&](int level) { return QLocale().toString(wideCelsius(level) * 1.8 + 32.0, 'f', 1); };
    QCOMPARE(low->text() + '|' + high->text(), fahrenheit(89) + '|' + fahrenheit(140));
    QCOMPARE(plateTexts(), QString("%1\u2109|%2\u2109").arg(fahrenheit(89), fahrenheit(140)));
    QVERIFY(show(&s, QStringLiteral("narrow.bmp")));
    QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
    QVERIFY(checkPixels(68, 204));

    // A shot of another calibration that the kept range misses altogether opens in its own
    // range and says so; the range stays kept for the next shots.
    QVERIFY(show(&s, QStringLiteral("hot.bmp")));
    QVERIFY(checkPixels(0, 255));
    QCOMPARE(hint->text(),
        QString("Kept range 24,0\u201332,0%1 lies outside this shot's 40,0\u201360,0%1: it is "
                "shown in its own range.")
            .arg(celsius));
    QVERIFY(keep->isChecked());
    QVERIFY(show(&s, QStringLiteral("narrow.bmp")));
    QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
    QVERIFY(hint->isHidden());

    // A kept range wider than a shot's temperatures is clipped to them, and the hint says what
    // was kept, what the shot reaches and what is shown.
    type(low, QStringLiteral("12"));
    QVERIFY(show(&s, QStringLiteral("wide.bmp")));
    QVERIFY(show(&s, QStringLiteral("narrow.bmp")));
    QCOMPARE(plateTexts(), QString("20,0%1|32,0%1").arg(celsius));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(),
        QString("Kept range 12,0\u201332,0%1; this shot reaches 20,0\u201335,0%1: shown "
                "20,0\u201332,0%1.")
            .arg(celsius));
    QVERIFY(checkPixels(0, 204));
    // The hot shot reaches above it: clipped at the shot's coldest, 40 degrees, up to level 0.
    QVERIFY(show(&s, QStringLiteral("hot.bmp")));
    QVERIFY(
        hint->text().startsWith(QString("Kept range 12,0\u201332,0%1 lies outside").arg(celsius)));

    // Not kept: the next shot opens in its own range, the kept one never written into it: the
    // wide shot whole, the ramp as typed on it before the range was kept.
    keep->setChecked(false);
    QVERIFY(show(&s, QStringLiteral("wide.bmp")));
    QVERIFY(checkPixels(0, 255));
    QVERIFY(show(&s, QStringLiteral("narrow.bmp")));
    QCOMPARE(plateTexts(), QString("24,0%1|32,0%1").arg(celsius));
    QVERIFY(checkPixels(68, 204));
}

void tst_ViewTools::everyTemperatureFieldTakesTheWindowsFormat()
{
    // Each temperature field of the window and its panels takes the window's number format and
    // refuses the other with a hint, never reading "30.5" as 305 in a German window. Isotherm
    // thresholds beyond the shot are taken as typed (5500 is not cut to 550).
    struct Entry
    {
        const char* typed;
        const char* shown; // what the field's effect shows; empty: refused
        const char* hint; // for a refused entry
    };
    const struct
    {
        QLocale locale;
        QVector<Entry> entries;
    } windows[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates),
            { { "30.5", "30.5", "" }, { "30,5", "", "Use a point for decimals: 30.5" },
                { "1,000", "", "\"1,000\" could be read two ways" } } },
        { QLocale(QLocale::German, QLocale::Germany),
            { { "30,5", "30,5", "" }, { "30.5", "", "Use a comma for decimals: 30,5" },
                { "1.000,5", "", "without a thousands separator: 1000,5" } } },
    };
    const auto english = qScopeGuard(
        [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    const QString celsius = QStringLiteral("\u2103");
    for (const auto& window : windows) {
        QLocale::setDefault(window.locale);
        Session s;
        QVERIFY(open(&s, QStringLiteral("entry.bmp")));
        menuAction(s, "actAnalysis")->setChecked(true);
        auto* panel = s.window->findChild<QTabWidget*>("analysisPanel");
        panel->setCurrentIndex(2);
        auto* mode = panel->findChild<QComboBox*>("isothermMode");
        auto* rangeHint = s.window->findChild<QLabel*>("rangeHint");
        auto* isothermHint = panel->findChild<QLabel*>("isothermHint");
        auto* result = panel->findChild<QLabel*>("isothermResult");
        const auto plateTexts = [&s] {
            return s.plate->property("lowText").toString() + '|'
                + s.plate->property("highText").toString();
        };
        const QString wholeRange = plateTexts();
        // Every field, how to see what it took, and the label of its hints.
        const struct
        {
            const char* name;
            int isothermMode; // -1: a range field
            std::function<QString()> effect;
            QLabel* hint;
        } fields[] = {
            { "rangeLow", -1, [&] { return plateTexts().section('|', 0, 0); }, rangeHint },
            { "rangeHigh", -1, [&] { return plateTexts().section('|', 1, 1); }, rangeHint },
            { "isothermLow", 1, [&] { return result->text(); }, isothermHint },
            { "isothermHigh", 3, [&] { return result->text(); }, isothermHint },
        };
        for (const auto& field : fields) {
            auto* edit = s.window->findChild<QLineEdit*>(field.name);
            QVERIFY2(edit && edit->isVisible(), field.name);
            mode->setCurrentIndex(qMax(0, field.isothermMode));
            for (const Entry& entry : window.entries) {
                const QString what
                    = QString("%1 %2 \"%3\"").arg(window.locale.name(), field.name, entry.typed);
                const QString before = field.effect();
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromUtf8(entry.typed));
                QTest::keyClick(edit, Qt::Key_Return);
                if (*entry.shown) {
                    QVERIFY2(field.hint->isHidden(), qPrintable(what + ": " + field.hint->text()));
                    QVERIFY2(field.effect().contains(entry.shown + celsius),
                        qPrintable(what + ": " + field.effect()));
                } else {
                    QVERIFY2(field.hint->isVisible(), qPrintable(what));
                    QVERIFY2(field.hint->text().contains(QString::fromUtf8(entry.hint)),
                        qPrintable(what + ": " + field.hint->text()));
                    QCOMPARE(field.effect(), before);
                    QCOMPARE(edit->text(), QString::fromUtf8(entry.typed)); // kept, to be mended
                }
            }
            // Back to the shot's whole range (or the isotherm's default) for the next field.
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit,
                window.locale.toString(field.isothermMode < 0
                        ? (field.name == QLatin1String("rangeLow") ? 20.0 : 35.0)
                        : (field.isothermMode == 1 ? 30.0 : 40.0),
                    'f', 1));
            QTest::keyClick(edit, Qt::Key_Return);
            if (field.isothermMode < 0)
                QCOMPARE(plateTexts(), wholeRange);
        }
        // Beyond any shot's range, an isotherm threshold is taken whole: nothing lies above it.
        mode->setCurrentIndex(1);
        auto* low = panel->findChild<QLineEdit*>("isothermLow");
        low->setFocus();
        low->selectAll();
        QTest::keyClicks(low, QStringLiteral("5500"));
        QTest::keyClick(low, Qt::Key_Return);
        QVERIFY2(result->text().startsWith("At or above " + window.locale.toString(5500.0, 'f', 1)
                     + celsius + ": no pixels"),
            qPrintable(result->text()));
        QCOMPARE(low->text(), QStringLiteral("5500"));
    }
}

void tst_ViewTools::settingsShowWholeInGermanAt1280()
{
    // The German texts are the longest: every button and box of the Settings panel shows its
    // text whole in a window of 1280 x 800, and stays inside the panel.
    Translations translations;
    QVERIFY(translations.install(QStringLiteral("GER")));
    const auto english = qScopeGuard(
        [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    Session s;
    QVERIFY(open(&s, QStringLiteral("narrow.bmp")));
    s.window->resize(1280, 800);
    auto* panel = s.window->findChild<QWidget*>("frameImageInfo");
    auto* spots = s.window->findChild<QAction*>("actSpots");
    QVERIFY(panel && spots);
    QCOMPARE(spots->text(), QString::fromUtf8("Heiß- und Kaltpunkte"));
    QVERIFY(QTest::qWaitFor([&] { return s.window->width() == 1280; }));
    QApplication::processEvents();
    const QRect inside = panel->rect();
    const QStringList names
        = { "showRow", "rangeEditor", "rangeLow", "rangeHigh", "keepRange", "cbPalette", "cbUnit" };
    QList<QWidget*> widgets;
    for (const QString& name : names)
        widgets.append(panel->findChild<QWidget*>(name));
    widgets.append(panel->findChild<QWidget*>("showRow")->findChildren<QToolButton*>().first());
    widgets.append(panel->findChild<QWidget*>("showRow")->findChildren<QToolButton*>().last());
    for (QWidget* widget : widgets) {
        QVERIFY(widget && widget->isVisible());
        const QRect place(widget->mapTo(panel, QPoint(0, 0)), widget->size());
        QVERIFY2(inside.contains(place), qPrintable(widget->objectName() + " leaves the panel"));
        if (qobject_cast<QAbstractButton*>(widget)) {
            QVERIFY2(widget->width() >= widget->sizeHint().width(),
                qPrintable(static_cast<QAbstractButton*>(widget)->text() + " is clipped"));
        }
    }
    // The longest German note, a kept range that misses the shot, takes no height from the
    // panel, so the information table keeps its last row in sight.
    const int panelHeight = panel->minimumSizeHint().height();
    s.window->findChild<QCheckBox*>("keepRange")->setChecked(true);
    QVERIFY(show(&s, QStringLiteral("hot.bmp")));
    auto* hint = s.window->findChild<QLabel*>("rangeHint");
    QTRY_VERIFY(hint->isVisible());
    QVERIFY2(hint->text().contains(QString::fromUtf8("außerhalb")), qPrintable(hint->text()));
    QCOMPARE(panel->minimumSizeHint().height(), panelHeight);
}

QTEST_MAIN(tst_ViewTools)
#include "tst_viewtools.moc"
