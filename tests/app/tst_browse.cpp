#include "apptestsupport.h"
#include "realpluginlib.h"

#include "diplaythumbnailthread.h"
#include "imageinfo.h"
#include "shotdate.h"

#include "iimagelister.h"
#include "iimageplate.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

using namespace AppTest;
using namespace RealPlugins;

// Browsing, the viewer, the information panel and the measurement table of the window with the
// real companion plug-ins, driven with the mouse as a user drives them.
class tst_Browse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cursorReadout_data();
    void cursorReadout();
    void openingAFolderFillsBothListers();
    void listersFollowEachOther();
    void openingShots();
    void informationTexts_data();
    void informationTexts();
    void unitCodes_data();
    void unitCodes();
    void shapesUnitAndMoves();
    void removingShapesAndNames();
    void contextMenus();
    void sourceAndViewModeActions();
    void shapeColourAndPlateRange();

private:
    // A window on fresh copies of the plug-ins, shown.
    struct Session : WindowSession
    {
        QTableView* sels = nullptr;
        QTableWidget* info = nullptr;
    };
    static bool open(Session* session);
    static bool doubleClickRow(Session& session, int row);
    static QAction* action(Session& session, const char* name) { return session.action(name); }
    static QStringList column(const QAbstractItemModel* model, int column);
    static QString infoText(const Session& session, int row)
    {
        return session.info->item(row, 1)->text();
    }
    static IImageFile* fileOfItem(const QListWidgetItem* item)
    {
        return ListerRole::imageFileOf(item->data(ListerRole::ImageFile));
    }

    QTemporaryDir m_dir;
    QString m_card; // IR_0003 (newest), IR_0002, IR_0001, broken.bmp, sub/IR_0004
};

void tst_Browse::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_card = m_dir.filePath(QStringLiteral("card"));
    // The collection lists the shots by the time they were taken (written), newest first.
    // Listed like any shot, but it does not decode:
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("broken.bmp"), halvesSpec(), 200000));
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("IR_0001.bmp"), halvesSpec()));
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("IR_0002.bmp"), uniformSpec(85)));
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("IR_0003.bmp"), uniformSpec(170)));
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("sub/IR_0004.bmp"), uniformSpec(255)));
}

void tst_Browse::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

bool tst_Browse::open(Session* session)
{
    if (!session->start())
        return false;
    session->sels = session->window->findChild<QTableView*>("tblImageSels");
    session->info = session->window->findChild<QTableWidget*>("tblImageInfo");
    return session->sels && session->info;
}

bool tst_Browse::doubleClickRow(Session& session, int row)
{
    QListWidgetItem* item = session.list->item(row);
    if (!item)
        return false;
    session.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(0);
    session.list->scrollToItem(item);
    // The list lays its items out in batches.
    if (!QTest::qWaitFor([&] { return !session.list->visualItemRect(item).isEmpty(); }))
        return false;
    // A user's double click: the first click makes the row current (and lays the list out
    // anew), the second comes a moment later.
    QTest::mouseClick(
        session.list->viewport(), Qt::LeftButton, {}, session.list->visualItemRect(item).center());
    if (!QTest::qWaitFor([&] { return !session.list->visualItemRect(item).isEmpty(); }))
        return false;
    QTest::mouseDClick(
        session.list->viewport(), Qt::LeftButton, {}, session.list->visualItemRect(item).center());
    // The viewer needs its place in the window before the mouse works on it.
    return QTest::qWaitFor(
        [&] { return session.viewer->isVisible() && session.viewer->width() > 200; });
}

QStringList tst_Browse::column(const QAbstractItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

void tst_Browse::cursorReadout_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<double>("temper");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("readout");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("three digits") << english << QPoint(5, 12) << 23.456 << QString("\u2103")
                                  << QString("X:005 Y:012   23.5\u2103");
    QTest::newRow("four digits") << english << QPoint(1234, 0) << 0.0 << QString("\u2109")
                                 << QString("X:1234 Y:000   0.0\u2109");
    QTest::newRow("negative") << english << QPoint(-5, 7) << -3.24 << QString("\u2103")
                              << QString("X:-005 Y:007   -3.2\u2103");
    QTest::newRow("German comma") << german << QPoint(319, 239) << 35.27 << QString("\u2103")
                                  << QString("X:319 Y:239   35,3\u2103");
}

void tst_Browse::cursorReadout()
{
    QFETCH(QLocale, locale);
    QFETCH(QPoint, cursor);
    QFETCH(double, temper);
    QFETCH(QString, unit);
    QFETCH(QString, readout);
    QCOMPARE(Widget::cursorReadout(cursor, temper, unit, locale), readout);
}

void tst_Browse::openingAFolderFillsBothListers()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentIndex(1);

    // A folder: its own level only, newest first, in both listers, on the Photos tab.
    window.loadFolder(m_card, true);
    const QStringList topLevel = { "IR_0003.bmp", "IR_0002.bmp", "IR_0001.bmp", "broken.bmp" };
    QCOMPARE(s.list->count(), topLevel.size());
    QCOMPARE(s.table->rowCount(), topLevel.size());
    for (int row = 0; row < topLevel.size(); ++row) {
        QCOMPARE(s.list->item(row)->text(), topLevel.at(row));
        QCOMPARE(s.table->item(row, 1)->text(), topLevel.at(row));
    }
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(window.thumbnailThread());

    // The pictures arrive: the thumbnail as the icon, the small picture as the row's label.
    for (int row = 0; row < topLevel.size(); ++row) {
        QTRY_VERIFY(s.list->item(row)->data(ListerRole::HasPicture).toBool());
        QTRY_VERIFY(s.table->item(row, 1)->data(ListerRole::HasPicture).toBool());
        const QString path = QDir(m_card).filePath(topLevel.at(row));
        const QImage icon = s.list->item(row)->icon().pixmap(144, 192).toImage();
        QCOMPARE(icon.size(), QSize(144, 108));
        auto* label = qobject_cast<QLabel*>(s.table->cellWidget(row, 0));
        QVERIFY(label);
        QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(34, 25));
        if (row < 3) {
            const QImage picture(path);
            const QImage small = label->pixmap(Qt::ReturnByValue).toImage();
            QCOMPARE(icon.pixel(1, 1), picture.pixel(0, 0));
            QCOMPARE(icon.pixel(142, 106), picture.pixel(319, 239));
            QCOMPARE(small.pixel(1, 1), picture.pixel(0, 0));
            QCOMPARE(small.pixel(32, 23), picture.pixel(319, 239));
        }
    }
    QTRY_VERIFY(window.thumbnailThread()->isWalkOver());

    // A drive: its sub-folders too.
    window.loadFolder(m_card, false);
    QCOMPARE(s.list->count(), 5);
    QCOMPARE(s.list->item(0)->text(), QStringLiteral("IR_0004.bmp"));
    QCOMPARE(s.table->item(0, 1)->text(), QStringLiteral("IR_0004.bmp"));
    QTRY_VERIFY(s.list->item(0)->data(ListerRole::HasPicture).toBool());

    // A folder that does not exist leaves both listers empty, without a message.
    window.loadFolder(m_dir.filePath(QStringLiteral("none")), true);
    QCOMPARE(s.list->count(), 0);
    QCOMPARE(s.table->rowCount(), 0);
}

void tst_Browse::listersFollowEachOther()
{
    Session s;
    QVERIFY(open(&s));
    s.window->loadFolder(m_card, true);

    // Right after the folder opened the walk has applied nothing yet: the row made current gets
    // its thumbnail first, from the walk, and the detail table follows with its small picture.
    QVERIFY(!s.list->item(2)->data(ListerRole::HasPicture).toBool());
    s.list->setCurrentRow(2);
    QCOMPARE(s.table->currentRow(), 2);
    QTRY_VERIFY(s.list->item(2)->data(ListerRole::HasPicture).toBool());
    QCOMPARE(s.list->item(2)->icon().pixmap(144, 192).size(), QSize(144, 108));
    QTRY_VERIFY(s.table->item(2, 1)->data(ListerRole::HasPicture).toBool());
    QVERIFY(qobject_cast<QLabel*>(s.table->cellWidget(2, 0)));

    // And the other way round.
    s.table->setCurrentCell(1, 1);
    QCOMPARE(s.list->currentRow(), 1);
    QTRY_VERIFY(s.list->item(1)->data(ListerRole::HasPicture).toBool());
    QTRY_VERIFY(s.window->thumbnailThread()->isWalkOver());
}

void tst_Browse::openingShots()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    auto* infoFrame = window.findChild<QFrame*>("frameImageInfo");
    auto* viewerTools = window.findChild<QToolBar*>("toolBarImageViewer");
    auto* plate
        = qobject_cast<QWidget*>(s.lib->part<IImagePlate>("plate.so", IImagePlate_iid)->object());
    window.loadFolder(m_card, true);
    QVERIFY(!window.currentFile());
    // No shot yet: the panels are as the window started, the plate alone shown.
    QVERIFY(infoFrame->isHidden());
    QVERIFY(viewerTools->isHidden());
    QVERIFY(!plate->isHidden());

    // A double click opens the shot with the Dot tool, whatever tool was chosen before.
    action(s, "actLine")->trigger();
    QVERIFY(doubleClickRow(s, 1));
    QVERIFY(window.currentFile());
    QCOMPARE(window.currentFile(), fileOfItem(s.list->item(1)));
    QCOMPARE(s.lib->viewer()->imageFile(), window.currentFile());
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(action(s, "actDot")->isChecked());
    QVERIFY(!infoFrame->isHidden());
    QVERIFY(!viewerTools->isHidden());
    QVERIFY(!plate->isHidden());
    QCOMPARE(infoText(s, 0), QStringLiteral("IR_0002.bmp"));

    // A shot that does not decode changes nothing: viewer, tab and tool stay.
    action(s, "actCircle")->trigger();
    s.list->setCurrentRow(3);
    QMetaObject::invokeMethod(&window, "on_actView_triggered");
    QCOMPARE(s.lib->viewer()->imageFile(), fileOfItem(s.list->item(1)));
    QVERIFY(action(s, "actCircle")->isChecked());

    // A double click in the detail table opens its row's shot.
    tabs->setCurrentIndex(0);
    action(s, "actImageShowList")->trigger();
    QTRY_VERIFY(s.table->isVisible());
    const QRect cell = s.table->visualRect(s.table->model()->index(0, 1));
    QTest::mouseClick(s.table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(s.table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(window.currentFile(), fileOfItem(s.list->item(0)));
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(action(s, "actDot")->isChecked());
    QCOMPARE(infoText(s, 0), QStringLiteral("IR_0003.bmp"));

    // Opening another folder empties the viewer and hides its panels.
    window.loadFolder(m_card, true);
    QVERIFY(!window.currentFile());
    QVERIFY(infoFrame->isHidden());
    QVERIFY(viewerTools->isHidden());
    QVERIFY(plate->isHidden());
}

void tst_Browse::informationTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("modelCode");
    QTest::addColumn<int>("unitFlag");
    QTest::addColumn<QStringList>("texts"); // rows 1 and 4..13; the date is checked apart

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString times = QStringLiteral("\u00d7");
    QTest::newRow("English, KX-14, Celsius")
        << english << 5 << 0
        << QStringList { "KX-14", "225.6 KB", "0.95", "320" + times + "240", "120" + times + "160",
               "\u2103", "25.3", "-10.5", "20.0", "20.0" };
    QTest::newRow("German, KX-14, Celsius")
        << german << 5 << 0
        << QStringList { "KX-14", "225,6 KB", "0,95", "320" + times + "240", "120" + times + "160",
               "\u2103", "25,3", "-10,5", "20,0", "20,0" };
    QTest::newRow("German, KX-12, Fahrenheit")
        << german << 2 << 1
        << QStringList { "KX-12", "225,6 KB", "0,95", "320" + times + "240", "60" + times + "80",
               "\u2109", "77,5", "13,1", "68,0", "68,0" };
}

void tst_Browse::informationTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(int, modelCode);
    QFETCH(int, unitFlag);
    QFETCH(QStringList, texts);

    // The window formats with the default locale of the moment it is made.
    QLocale::setDefault(locale);
    QTemporaryDir dir;
    ShotSpec spec = uniformSpec(0); // every pixel at the low temperature
    spec.modelCode = quint8(modelCode);
    spec.unitFlag = quint8(unitFlag);
    spec.centerTemp = 253;
    spec.highTemp = -105;
    spec.lowTemp = 200;
    spec.emissivity = 95;
    QVERIFY(writeShot(dir.path(), "IR_0100.bmp", spec, QDateTime::currentDateTime()));

    Session s;
    QVERIFY(open(&s));
    s.window->loadFolder(dir.path(), true);
    QVERIFY(doubleClickRow(s, 0));

    QCOMPARE(infoText(s, 0), QStringLiteral("IR_0100.bmp"));
    const int rows[] = { 1, 4, 6, 7, 8, 9, 10, 11, 12, 13 };
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(infoText(s, rows[i]), texts.at(i));
    QVERIFY(!infoText(s, 5).isEmpty());
    QCOMPARE(infoText(s, 5),
        locale.toString(
            kelvo::shotDate(s.window->currentFile()->fileInfo()), QLocale::ShortFormat));
    QCOMPARE(s.window->findChild<QComboBox*>("cbUnit")->currentIndex(), unitFlag);
    // The hidden rows stay hidden and empty.
    for (int row : { 2, 3 }) {
        QVERIFY(s.info->isRowHidden(row));
        QCOMPARE(infoText(s, row), QString());
    }
}

void tst_Browse::unitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("boxIndex");
    QTest::addColumn<QStringList>("shown"); // unit row, centre, high, low; plate's low and high
    const QString c = QStringLiteral("\u2103");
    const QString f = QStringLiteral("\u2109");
    const QStringList celsius = { c, "25.3", "35.0", "20.0", "20.0" + c, "35.0" + c };
    const QStringList fahrenheit = { f, "77.5", "95.0", "68.0", "68.0" + f, "95.0" + f };
    QTest::newRow("0 Celsius") << 0 << 0 << celsius;
    QTest::newRow("1 Fahrenheit") << 1 << 1 << fahrenheit;
    // Stored files may hold any unit byte: every code but 0 is Fahrenheit everywhere.
    QTest::newRow("2") << 2 << 1 << fahrenheit;
    QTest::newRow("7") << 7 << 1 << fahrenheit;
}

void tst_Browse::unitCodes()
{
    QFETCH(int, code);
    QFETCH(int, boxIndex);
    QFETCH(QStringList, shown);

    QTemporaryDir dir;
    ShotSpec spec = halvesSpec();
    spec.unitFlag = quint8(code);
    spec.centerTemp = 253;
    QVERIFY(writeShot(dir.path(), "IR_0007.bmp", spec, QDateTime::currentDateTime()));
    Session s;
    QVERIFY(open(&s));
    s.window->loadFolder(dir.path(), true);
    QVERIFY(doubleClickRow(s, 0));

    QCOMPARE(s.window->findChild<QComboBox*>("cbUnit")->currentIndex(), boxIndex);
    for (int row = ImageInfo::UnitRow; row <= ImageInfo::LowTempRow; ++row)
        QCOMPARE(infoText(s, row), shown.at(row - ImageInfo::UnitRow));
    auto* plate = s.lib->part<IImagePlate>(QStringLiteral("plate.so"), IImagePlate_iid);
    QVERIFY(plate);
    QCOMPARE(plate->object()->property("lowText").toString(), shown.at(4));
    QCOMPARE(plate->object()->property("highText").toString(), shown.at(5));
    // The box follows the shot without rewriting its stored code.
    QCOMPARE(s.window->currentFile()->unit(), code);
}

void tst_Browse::shapesUnitAndMoves()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    window.loadFolder(m_card, true);
    QVERIFY(doubleClickRow(s, 2)); // IR_0001: left half 20.0 ℃, right half 35.0 ℃
    auto* cursorInfo = window.findChild<QLabel*>("lblCursorInfo");
    auto* unit = window.findChild<QComboBox*>("cbUnit");
    QCOMPARE(unit->currentIndex(), 0);

    // The cursor readout follows the mouse.
    QFrame* frame = s.viewer;
    const auto readout = [frame](int x, int y, const char* temperature) {
        const QPoint pixel = viewerPixel(frame, viewerPoint(frame, x, y));
        return QStringLiteral("X:%1 Y:%2   %3")
            .arg(pixel.x(), 3, 10, QLatin1Char('0'))
            .arg(pixel.y(), 3, 10, QLatin1Char('0'))
            .arg(QString::fromUtf8(temperature));
    };
    moveOn(s.viewer, viewerPoint(frame, 10, 5));
    QTRY_COMPARE(cursorInfo->text(), readout(10, 5, "20.0\u2103"));

    // Three shapes drawn with three tools.
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(frame, 40, 120));
    action(s, "actLine")->trigger();
    dragOnViewer(s.viewer, QPoint(200, 60), QPoint(300, 60));
    action(s, "actRectangle")->trigger();
    dragOnViewer(s.viewer, QPoint(100, 100), QPoint(220, 180));

    const QAbstractItemModel* model = s.sels->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(column(model, 0), QStringList({ "S1", "S2", "S3" }));
    QCOMPARE(column(model, 1), QStringList({ "Dot", "Line", "Rectangle" }));
    QCOMPARE(column(model, 2), QStringList({ "20.0", "35.0", "35.0" }));
    QCOMPARE(column(model, 3), QStringList({ "20.0", "35.0", "20.0" }));
    QCOMPARE(column(model, 4).mid(0, 2), QStringList({ "20.0", "35.0" }));
    const double mixed = model->index(2, 4).data().toDouble();
    QVERIFY(mixed > 20.0 && mixed < 35.0);
    // Each new row became current, and the columns widened to their texts.
    QCOMPARE(s.sels->currentIndex().row(), 2);
    QVERIFY(s.sels->columnWidth(1) > s.sels->fontMetrics().horizontalAdvance("Rectangle"));
    const QList<QObject*> shapes = s.lib->viewer()->shapes();
    QCOMPARE(shapes.size(), 3);

    // A click on a row selects its shape in the viewer.
    QTest::mouseClick(
        s.sels->viewport(), Qt::LeftButton, {}, s.sels->visualRect(model->index(1, 0)).center());
    QCOMPARE(s.sels->currentIndex().row(), 1);
    QCOMPARE(s.lib->viewer()->currentShape(), shapes.at(1));
    // A shape chosen in the viewer makes its row current.
    action(s, "actSelect")->trigger();
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(frame, 40, 120));
    QCOMPARE(s.lib->viewer()->currentShape(), shapes.at(0));
    QCOMPARE(s.sels->currentIndex().row(), 0);
    QTest::mouseClick(
        s.sels->viewport(), Qt::LeftButton, {}, s.sels->visualRect(model->index(1, 0)).center());

    // A unit switch: the panel and every row follow, no row is added or renamed, and the
    // current row stays.
    unit->setCurrentIndex(1);
    QCOMPARE(infoText(s, 9), QStringLiteral("\u2109"));
    QCOMPARE(infoText(s, 10), QStringLiteral("81.5")); // 27.5 ℃
    QCOMPARE(infoText(s, 11), QStringLiteral("95.0"));
    QCOMPARE(infoText(s, 12), QStringLiteral("68.0"));
    QCOMPARE(infoText(s, 13), QStringLiteral("81.5"));
    QCOMPARE(infoText(s, 0), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(column(model, 0), QStringList({ "S1", "S2", "S3" }));
    QCOMPARE(column(model, 2), QStringList({ "68.0", "95.0", "95.0" }));
    QCOMPARE(column(model, 3), QStringList({ "68.0", "95.0", "68.0" }));
    QCOMPARE(qobject_cast<IMeasurementShape*>(shapes.at(0))->record().name, QStringLiteral("S1"));
    QCOMPARE(s.sels->currentIndex().row(), 1);
    QVERIFY(s.sels->selectionModel()->isRowSelected(1, QModelIndex()));

    // The readout takes the new unit from the viewer.
    moveOn(s.viewer, viewerPoint(frame, 300, 200));
    QTRY_COMPARE(cursorInfo->text(), readout(300, 200, "95.0\u2109"));

    // Moving S1 into the warm half updates its own row.
    dragOnViewer(s.viewer, QPoint(40, 120), QPoint(240, 120));
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(column(model, 0), QStringList({ "S1", "S2", "S3" }));
    QCOMPARE(column(model, 2), QStringList({ "95.0", "95.0", "95.0" }));
    QCOMPARE(s.sels->currentIndex().row(), 0);

    // And back to Celsius.
    unit->setCurrentIndex(0);
    QCOMPARE(infoText(s, 11), QStringLiteral("35.0"));
    QCOMPARE(column(model, 2), QStringList({ "35.0", "35.0", "35.0" }));
    QCOMPARE(s.sels->currentIndex().row(), 0);
}

void tst_Browse::removingShapesAndNames()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    window.loadFolder(m_card, true);
    QVERIFY(doubleClickRow(s, 0));
    const QAbstractItemModel* model = s.sels->model();
    const auto dot = [&](int x) {
        QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, x, 100));
    };
    for (int x : { 20, 60, 100 })
        dot(x);
    QCOMPARE(column(model, 0), QStringList({ "S1", "S2", "S3" }));

    // The context menu of a row removes that row's shape, whatever the viewer had selected (it
    // also offers the row as the reference of a ΔT column).
    const QStringList menu = rightClick(
        s.sels, s.sels->visualRect(model->index(1, 2)).center(), QStringLiteral("Remove"));
    QCOMPARE(menu, QStringList({ "Remove", "Copy", "Set as reference" }));
    QCOMPARE(column(model, 0), QStringList({ "S1", "S3" }));
    QCOMPARE(s.lib->viewer()->shapes().size(), 2);
    dot(140);
    QCOMPARE(column(model, 0), QStringList({ "S1", "S3", "S4" }));

    // Removed one by one, the names go on counting, even after another shot is opened.
    while (model->rowCount() > 0) {
        QTest::mouseClick(s.sels->viewport(), Qt::LeftButton, {},
            s.sels->visualRect(model->index(0, 0)).center());
        action(s, "actEraser")->trigger();
    }
    QVERIFY(s.lib->viewer()->shapes().isEmpty());
    QVERIFY(doubleClickRow(s, 1));
    dot(20);
    QCOMPARE(column(model, 0), QStringList({ "S5" }));

    // Remove All on a filled table starts the names again.
    action(s, "actRemoveAll")->trigger();
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(s.lib->viewer()->shapes().isEmpty());
    dot(20);
    dot(60);
    QCOMPARE(column(model, 0), QStringList({ "S1", "S2" }));

    // Opening a shot empties the table before the viewer lets go of the shapes.
    QVERIFY(doubleClickRow(s, 0));
    QCOMPARE(model->rowCount(), 0);
    dot(20);
    QCOMPARE(column(model, 0), QStringList({ "S1" }));
}

void tst_Browse::contextMenus()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");

    // No shots: no menu.
    QVERIFY(rightClick(s.list, QPoint(20, 20)).isEmpty());

    window.loadFolder(m_card, true);
    QListWidgetItem* item = s.list->item(2);
    QTRY_VERIFY(!s.list->visualItemRect(item).isEmpty());
    // With the shot under the mouse selected, the selection can be reported too.
    QCOMPARE(rightClick(s.list, s.list->visualItemRect(item).center(), QStringLiteral("View")),
        QStringList({ "View", "Report of selection" }));
    QCOMPARE(window.currentFile(), fileOfItem(item));
    QCOMPARE(tabs->currentIndex(), 1);

    tabs->setCurrentIndex(0);
    action(s, "actImageShowList")->trigger();
    QTRY_VERIFY(s.table->isVisible());
    const QRect cell = s.table->visualRect(s.table->model()->index(1, 1));
    QCOMPARE(rightClick(s.table, cell.center(), QStringLiteral("View")),
        QStringList({ "View", "Report of selection" }));
    QCOMPARE(window.currentFile(), fileOfItem(s.list->item(1)));

    // The measurement table offers Remove and Copy, also with no rows (the shot may have brought
    // its kept shapes; a row would offer itself as the ΔT reference as well).
    action(s, "actRemoveAll")->trigger();
    QCOMPARE(s.sels->model()->rowCount(), 0);
    QCOMPARE(rightClick(s.sels, QPoint(5, 5)), QStringList({ "Remove", "Copy" }));

    // The main tool bar shows no menu (the main window would offer its tool bar menu).
    auto* mainToolBar = window.findChild<QToolBar*>("mainToolBar");
    QVERIFY(rightClick(mainToolBar, QPoint(3, 3)).isEmpty());
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(3, 3), mainToolBar->mapToGlobal(QPoint(3, 3)));
    QVERIFY(QApplication::sendEvent(mainToolBar, &event));

    // Once the collection is empty again, no menu.
    window.loadFolder(m_dir.filePath(QStringLiteral("none")), true);
    tabs->setCurrentIndex(0);
    QVERIFY(rightClick(s.table, QPoint(20, 20)).isEmpty());
}

void tst_Browse::sourceAndViewModeActions()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    window.loadFolder(m_card, true);

    {
        DialogAnswerer answerer;
        // Removable: drives are opened from the drive list; nothing happens here.
        action(s, "actRemovable")->trigger();
        // Directory, cancelled: nothing changes.
        answerer.expect(DialogAnswerer::reject());
        action(s, "actDirectory")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().at(0).className, QStringLiteral("QFileDialog"));
    }
    QCOMPARE(s.list->count(), 4);
    QCOMPARE(window.dirMode(), 0);
    QCOMPARE(window.preDir(), QString());

    // The view mode picks the page of the lister stack.
    action(s, "actImageShowList")->trigger();
    QTRY_VERIFY(s.table->isVisible());
    QVERIFY(!s.list->isVisible());
    action(s, "actImageShowIcon")->trigger();
    QTRY_VERIFY(s.list->isVisible());
    QVERIFY(!s.table->isVisible());
}

void tst_Browse::shapeColourAndPlateRange()
{
    Session s;
    QVERIFY(open(&s));
    Widget& window = *s.window;
    window.loadFolder(m_card, true);
    QVERIFY(doubleClickRow(s, 1)); // IR_0002: every pixel at level 85
    IImageViewer* viewer = s.lib->viewer();
    QCOMPARE(viewer->shapeColor(), QColor(Qt::red));

    {
        DialogAnswerer answerer;
        answerer.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            dialog->setCurrentColor(QColor(0, 0, 255));
            dialog->accept();
        });
        answerer.expect(DialogAnswerer::reject());
        action(s, "actPalette")->trigger();
        QCOMPARE(viewer->shapeColor(), QColor(0, 0, 255));
        QCOMPARE(window.shapeColor(), QColor(0, 0, 255));
        // The palette button shows the colour in its black parts.
        const QImage icon = action(s, "actPalette")->icon().pixmap(64, 64).toImage();
        bool blue = false;
        for (int y = 0; y < icon.height() && !blue; ++y) {
            for (int x = 0; x < icon.width() && !blue; ++x)
                blue = icon.pixelColor(x, y) == QColor(0, 0, 255);
        }
        QVERIFY(blue);

        // Cancelled: nothing changes.
        action(s, "actPalette")->trigger();
        QCOMPARE(answerer.seen().size(), 2);
        QCOMPARE(viewer->shapeColor(), QColor(0, 0, 255));
        QCOMPARE(window.shapeColor(), QColor(0, 0, 255));
    }

    // The plate's range reaches the viewer's picture.
    const QImage before = viewer->viewPixmap().toImage();
    QObject* plate = s.lib->part<IImagePlate>("plate.so", IImagePlate_iid)->object();
    QVERIFY(QMetaObject::invokeMethod(plate, "rangeChanged", Q_ARG(int, 100), Q_ARG(int, 120)));
    QVERIFY(viewer->viewPixmap().toImage() != before);
}

QTEST_MAIN(tst_Browse)
#include "tst_browse.moc"
