/*
 * Checks how the main window reacts to its device link, the camera's serial port, removable
 * drives, dialogs and closing, with fake plug-ins behind it. Each test has makeWindow() prepare
 * the fakes and the options file and then build a Widget over them. From there a test triggers the
 * window's actions or invokes a fake's signals, and reads the outcome from the window's child
 * widgets and from counters the fakes keep as properties. An action that opens a dialog returns
 * only after the dialog is answered, so expected answers are queued in a DialogAnswerer
 * beforehand. The card folder and the remembered working directory are shared between tests.
 */
#include "apptestsupport.h"
#include "languagecode.h"
#include "programtexts.h"
#include "selmodel.h"
#include "shotwriter.h"
#include "urlcatcher.h"
#include "widget.h"

#include "idmm.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace AppTest;

// Each test builds its own window and fakes, so none depends on what an earlier one left behind.
class tst_WidgetDevice : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds these slots by name: initTestCase runs once before the first test, cleanup after
    // each test function, and a slot ending in _data supplies the rows for the slot it is named
    // after.
    void initTestCase();
    void cleanup();
    void dispatchNeedsAnAction();
    void connectOpensTheLink();
    void failedOpenShowsOneBox();
    void disconnectClosesTheLink();
    void portLookedForOnceShown();
    void usbRefresh_data();
    void usbRefresh();
    void settingsDialog_data();
    void settingsDialog();
    void aboutDialog();
    void closeAction();
    void drivesListedAtStart();
    void clickingADriveOpensIt();
    void driveChangeDropsAnOpenDrive();
    void driveChangeKeepsAFolderFromTheDialog();
    void messages();
    void manual_data();
    void manual();
    void readingsAndTestActionDoNothing();

private:
    // The fakes and the window under test, handed out together because the window uses the
    // plug-ins for as long as it lives. The window is null when the fakes could not be set up, so
    // tests check it before anything else.
    struct Setup
    {
        // Must stay declared before the window: members are destroyed in reverse order, so the
        // window goes first, while its plug-ins still exist.
        std::unique_ptr<FakeLib> lib;
        std::unique_ptr<Widget> window;
        // Looks the action up by object name and gives null for an unknown one, so the names used
        // in the tests must match those in the window.
        QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
        QObject* part(const char* iid) const { return lib->part(iid); }
    };
    // A window over fresh fake plug-ins. plugged: the camera's port is present at start.
    Setup makeWindow(bool plugged = false, const QStringList& disks = {},
        const QByteArray& options = QByteArray());
    // Sets what the fake port finder will report. It tells the window nothing; the window notices
    // at its next look for the port.
    static void plug(QObject* ports, bool plugged);
    // Shows the window and waits for its look for the camera's port.
    static bool showAndCheckPort(const Setup& setup);
    // Fills a folder with known shots and returns false as soon as a file cannot be written or
    // dated.
    bool writeCard(const QString& folder);

    // Root for the test cards, removed with the test object. Tests that write a card take a
    // sub-folder of their own (click, drop, dialog), so the shot counts they expect do not mix.
    QTemporaryDir m_cards;
    // Working directory at the start of the run. cleanup() returns to it, because manual() moves
    // into a temporary folder that is deleted when the test ends.
    QString m_startDir;
};

void tst_WidgetDevice::initTestCase()
{
    // Fixes the default locale so that texts compared below do not follow the machine's settings.
    // QLocale::system() is not affected by this, which is why settingsDialog() works out its
    // expected language for the row without one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_startDir = QDir::currentPath();
    QVERIFY(m_cards.isValid());
}

void tst_WidgetDevice::cleanup()
{
    QDir::setCurrent(m_startDir);
}

void tst_WidgetDevice::plug(QObject* ports, bool plugged)
{
    // An invalid QVariant stands for an absent port. The two numbers are the pair that
    // usbRefresh() expects the window to ask for, so they have to change together.
    ports->setProperty("pluggedVendor", plugged ? QVariant(0x0483) : QVariant());
    ports->setProperty("pluggedProduct", plugged ? QVariant(0x5740) : QVariant());
}

// The port, the drives and the options file are put in place before the Widget is built, since the
// tests check what the window takes up at its start. Anything set on the fakes afterwards needs a
// signal or another look to be noticed.
tst_WidgetDevice::Setup tst_WidgetDevice::makeWindow(
    bool plugged, const QStringList& disks, const QByteArray& options)
{
    Setup setup;
    setup.lib = std::make_unique<FakeLib>();
    // Returns with a null window; the caller's first QVERIFY then fails the test instead of a
    // later line using a missing part.
    if (!setup.lib->isValid())
        return setup;
    plug(setup.part(SerialRS232VirInf_iid), plugged);
    setup.part(IUDisk_iid)->setProperty("disks", disks);
    // Empty options write no file here, which is how a test asks for a start without kept
    // settings.
    if (!options.isEmpty()) {
        QFile file(setup.lib->optionsPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(options);
    }
    setup.window = std::make_unique<Widget>(setup.lib->libFolder(), setup.lib->optionsPath());
    setup.window->viewerPage();
    return setup;
}

// Polls while the event loop runs, because the look for the port comes some time after show().
// Returns false if no look happens within QTest's default waiting time. The port finder's counter
// must still be at 0 beforehand, or the wait ends at once and proves nothing.
bool tst_WidgetDevice::showAndCheckPort(const Setup& setup)
{
    setup.window->show();
    QObject* ports = setup.part(SerialRS232VirInf_iid);
    return QTest::qWaitFor([ports] { return ports->property("findCount").toInt() > 0; });
}

// A card: two shots at the top, one in a sub-folder, and a file of another kind.
bool tst_WidgetDevice::writeCard(const QString& folder)
{
    // The modulo keeps the sum within a byte: x 319 and y 239 give 558, and 558 % 256 is 46.
    const ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8((x + y) % 256); });
    // Fixed times one minute apart give a known order: IR_0001 at 10:00, IR_0002 at 10:01 and
    // IR_0003 at 10:02. A list sorted newest first therefore begins with the shot from the
    // sub-folder.
    const QDateTime base(QDate(2023, 5, 1), QTime(10, 0));
    const QStringList names = { "IR_0001.bmp", "IR_0002.bmp", "DCIM/IR_0003.bmp" };
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + names.at(i);
        // The time is set after the write, because writing stamps the file with the current time.
        if (!ShotWriter::write(path, spec) || !ShotWriter::setFileTime(path, base.addSecs(60 * i)))
            return false;
    }
    // Comes after the shots, since QFile creates no folders and would fail if the card folder did
    // not exist yet. The file must not turn up in the shot lists.
    QFile other(folder + QStringLiteral("/notes.txt"));
    return other.open(QIODevice::WriteOnly) && other.write("card notes") > 0;
}

// The slot tells the actions apart by its sender. Invoked by name there is no sender, and the link
// must then stay untouched, although a port is plugged in.
void tst_WidgetDevice::dispatchNeedsAnAction()
{
    Setup s = makeWindow(true);
    QVERIFY(s.window && s.window->isBound());
    QObject* dmm = s.part(IDmm_iid);
    // Called without an action as sender, the dispatch does nothing.
    QVERIFY(QMetaObject::invokeMethod(s.window.get(), "slotAction"));
    QCOMPARE(dmm->property("openCount").toInt(), 0);
}

// Follows Connect from the trigger to the link's own report that it is open. The port is set
// before the window is built and looked for after show(), and Connect is enabled only from then
// on.
void tst_WidgetDevice::connectOpensTheLink()
{
    Setup s = makeWindow(true);
    QVERIFY(s.window && s.window->isBound());
    if (QSerialPortInfo::availablePorts().isEmpty())
        QSKIP("This machine has no serial port to stand for the camera's");
    QVERIFY(showAndCheckPort(s));
    QObject* dmm = s.part(IDmm_iid);
    QAction* connectAction = s.action("actionConnect");
    QVERIFY(connectAction->isEnabled());

    connectAction->trigger();
    // trigger() calls the connected slot directly, so the open request can be counted at once.
    QCOMPARE(dmm->property("openCount").toInt(), 1);
    // The link gets the bound serial device.
    QObject* root = QPluginLoader(s.lib->pluginPath()).instance();
    // The fake keeps the device it was given as a number, so the addresses are compared as
    // numbers. qt_metacast yields the address of the interface part of the plug-in object, which
    // may differ from the address of the QObject itself. That makes the cast to the interface
    // right, and a cast from the QObject's plain address wrong.
    QCOMPARE(dmm->property("openedWith").value<quintptr>(),
        quintptr(static_cast<SerialDeviceInf*>(root->qt_metacast(SerialDeviceInf_iid))));

    // The states change only when the link reports that it is open.
    QVERIFY(connectAction->isEnabled());
    // The report arrives through the event loop, hence the retrying check here and the plain one
    // just above, which sees the state before it.
    QTRY_VERIFY(!connectAction->isEnabled());
    QVERIFY(s.action("actionDisconnect")->isEnabled());
    // Start and Stop stay disabled even with an open link.
    QVERIFY(!s.action("actionStart")->isEnabled());
    QVERIFY(!s.action("actionStop")->isEnabled());
}

void tst_WidgetDevice::failedOpenShowsOneBox()
{
    Setup s = makeWindow(true);
    QVERIFY(s.window && s.window->isBound());
    if (QSerialPortInfo::availablePorts().isEmpty())
        QSKIP("This machine has no serial port to stand for the camera's");
    QObject* dmm = s.part(IDmm_iid);
    // Makes the fake refuse the next open, so the window has to handle a failure instead of
    // waiting for a report.
    dmm->setProperty("openResult", false);
    QVERIFY(showAndCheckPort(s));

    DialogAnswerer answerer;
    // Queued before the trigger, which does not return until the box has been closed.
    answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
    s.action("actionConnect")->trigger();

    // Exactly one box: a second message for the same failure would make this count 2.
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog& box = answerer.seen().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString());
    QCOMPARE(box.text, QStringLiteral("Failed to open device."));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // After a failure the actions are as before, so the user can try again.
    QVERIFY(s.action("actionConnect")->isEnabled());
    QVERIFY(!s.action("actionDisconnect")->isEnabled());
}

// Needs no serial port and therefore no skip: the link is opened directly, without a device, and
// the window has only the link's signals to go by.
void tst_WidgetDevice::disconnectClosesTheLink()
{
    Setup s = makeWindow();
    QVERIFY(s.window && s.window->isBound());
    QObject* dmm = s.part(IDmm_iid);
    // instance() gives the plug-in's one root object, the same one the window works with, so
    // opening it here is seen by the window.
    auto* link
        = static_cast<IDmm*>(QPluginLoader(s.lib->pluginPath()).instance()->qt_metacast(IDmm_iid));
    // The link opens by itself (as through Connect): the window follows its signals.
    QVERIFY(link->openDevice(nullptr));
    QTRY_VERIFY(s.action("actionDisconnect")->isEnabled());
    QVERIFY(!s.action("actionConnect")->isEnabled());

    s.action("actionDisconnect")->trigger();
    QCOMPARE(dmm->property("closeCount").toInt(), 1);
    // Connect is enabled again at once although no port is plugged in here: closing the link
    // decides this, not a new look for the port.
    QVERIFY(s.action("actionConnect")->isEnabled());
    QVERIFY(!s.action("actionDisconnect")->isEnabled());
    QVERIFY(!s.action("actionStart")->isEnabled());
    QVERIFY(!s.action("actionStop")->isEnabled());

    // Disconnect on a closed link stays harmless.
    s.action("actionDisconnect")->trigger();
    // The count goes from 1 to 2: the window passes a second Disconnect on to the link rather than
    // holding it back.
    QCOMPARE(dmm->property("closeCount").toInt(), 2);
    QVERIFY(s.action("actionConnect")->isEnabled());
}

void tst_WidgetDevice::portLookedForOnceShown()
{
    if (QSerialPortInfo::availablePorts().isEmpty())
        QSKIP("This machine has no serial port to stand for the camera's");
    Setup s = makeWindow(true);
    QVERIFY(s.window && s.window->isBound());
    QObject* ports = s.part(SerialRS232VirInf_iid);
    // Not on the way to the first window: Connect waits until the window is on screen.
    QCoreApplication::processEvents();
    QCOMPARE(ports->property("findCount").toInt(), 0);
    QVERIFY(!s.action("actionConnect")->isEnabled());

    QVERIFY(showAndCheckPort(s));
    QVERIFY(s.action("actionConnect")->isEnabled());
    // Once: later paints do not look again.
    s.window->repaint();
    QCoreApplication::processEvents();
    // Exactly 1: neither the repaint nor the events after it may start a second look.
    QCOMPARE(ports->property("findCount").toInt(), 1);
}

// In these rows connectEnabled equals pluggedAtRefresh, with the link open or closed: Connect
// follows the port alone.
void tst_WidgetDevice::usbRefresh_data()
{
    QTest::addColumn<bool>("pluggedAtStart");
    QTest::addColumn<bool>("linkOpen");
    QTest::addColumn<bool>("pluggedAtRefresh");
    QTest::addColumn<bool>("connectEnabled");

    // Values in column order: plugged at start, link open, plugged at refresh, Connect enabled
    // afterwards.
    QTest::newRow("port arrives") << false << false << true << true;
    QTest::newRow("port goes away") << true << false << false << false;
    QTest::newRow("port absent throughout") << false << false << false << false;
    QTest::newRow("port present while the link is open") << true << true << true << true;
    QTest::newRow("port gone while the link is open") << true << true << false << false;
}

// Changes the fake port, lets the serial device report a USB change and checks that the window
// looks again exactly once and adjusts Connect but not Disconnect.
void tst_WidgetDevice::usbRefresh()
{
    QFETCH(bool, pluggedAtStart);
    QFETCH(bool, linkOpen);
    QFETCH(bool, pluggedAtRefresh);
    QFETCH(bool, connectEnabled);
    // Only rows with a plugged port need a real one on this machine; "port absent throughout" runs
    // anywhere.
    if ((pluggedAtStart || pluggedAtRefresh) && QSerialPortInfo::availablePorts().isEmpty())
        QSKIP("This machine has no serial port to stand for the camera's");

    Setup s = makeWindow(pluggedAtStart);
    QVERIFY(s.window && s.window->isBound());
    QObject* ports = s.part(SerialRS232VirInf_iid);
    QVERIFY(showAndCheckPort(s));
    QCOMPARE(s.action("actionConnect")->isEnabled(), pluggedAtStart);
    QCOMPARE(ports->property("askedVendor").toInt(), 0x0483);
    QCOMPARE(ports->property("askedProduct").toInt(), 0x5740);
    QVERIFY(!s.action("actionDisconnect")->isEnabled());

    // Both rows with an open link start with the port plugged in, so Connect is enabled here and
    // the trigger takes effect.
    if (linkOpen) {
        s.action("actionConnect")->trigger();
        QTRY_VERIFY(s.action("actionDisconnect")->isEnabled());
    }
    // Kept to show that the refresh leaves Disconnect alone. In "port gone while the link is open"
    // it stays enabled, so the user can still close the link, while Connect is disabled.
    const bool disconnectBefore = s.action("actionDisconnect")->isEnabled();
    plug(ports, pluggedAtRefresh);
    // Read just before the signal, so the test counts the looks caused by the refresh and not the
    // one after show().
    const int asked = ports->property("findCount").toInt();
    QVERIFY(QMetaObject::invokeMethod(s.part(SerialDeviceInf_iid), "usbRefreshed"));
    QCOMPARE(ports->property("findCount").toInt(), asked + 1);
    QCOMPARE(s.action("actionConnect")->isEnabled(), connectEnabled);
    QCOMPARE(s.action("actionDisconnect")->isEnabled(), disconnectBefore);
}

// Index 0 is English and 1 is German. A notice is expected whenever the chosen index differs from
// the shown one, even if the dialog is then cancelled: German to English cancelled keeps GER but
// still counts 1. Accepting also replaces an unknown code: CH is shown as English and becomes EN.
void tst_WidgetDevice::settingsDialog_data()
{
    QTest::addColumn<QString>("language"); // in options.xml at start
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("chosenIndex");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("restartNotices");

    QTest::newRow("English to German") << "EN" << 0 << 1 << true << "GER" << 1;
    QTest::newRow("German kept") << "GER" << 1 << 1 << true << "GER" << 0;
    QTest::newRow("German to English cancelled") << "GER" << 1 << 0 << false << "GER" << 1;
    QTest::newRow("no language yet, English accepted") << "" << 0 << 0 << true << "EN" << 0;
    QTest::newRow("another code shows English") << "CH" << 0 << 0 << true << "EN" << 0;
}

void tst_WidgetDevice::settingsDialog()
{
    QFETCH(QString, language);
    QFETCH(int, shownIndex);
    QFETCH(int, chosenIndex);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    QFETCH(int, restartNotices);

    // An empty language becomes empty options, for which makeWindow() writes no file.
    const QByteArray options = language.isEmpty()
        ? QByteArray()
        : "<options><Language>" + language.toUtf8() + "</Language></options>";
    Setup s = makeWindow(false, {}, options);
    QVERIFY(s.window && s.window->isBound());
    s.window->show();
    // Without a kept language the window speaks the system's (English in the test's C locale).
    QCOMPARE(s.window->language(),
        language.isEmpty() ? LanguageCode::chosen(std::nullopt, QLocale::system()) : language);

    // Starts at -1, which matches no row, so an answer that never ran cannot pass for index 0.
    int shown = -1;
    DialogAnswerer answerer;
    // Runs while the settings dialog is open. The shown index has to be read before the new one is
    // set.
    answerer.expect([&](QWidget* dialog) {
        auto* combo = dialog->findChild<QComboBox*>("cbbLanguage");
        shown = combo->currentIndex();
        combo->setCurrentIndex(chosenIndex); // a restart notice comes up in between
        if (accepted)
            qobject_cast<QDialog*>(dialog)->accept();
        else
            qobject_cast<QDialog*>(dialog)->reject();
    });
    // Queued behind the answer for the settings dialog, because the notice appears while that
    // answer is still running, from within setCurrentIndex(). Rows without a change queue nothing.
    for (int i = 0; i < restartNotices; ++i)
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
    s.action("actionOption")->trigger();

    QCOMPARE(shown, shownIndex);
    // The settings dialog is recorded first and the notice second. For "English to German" that
    // makes 1 + 1 = 2.
    QCOMPARE(answerer.seen().size(), 1 + restartNotices);
    QCOMPARE(answerer.seen().first().className, QStringLiteral("DlgSettings"));
    if (restartNotices)
        QCOMPARE(answerer.seen().at(1).text, QStringLiteral("Please restart the application."));
    // Accepting takes the new code, cancelling keeps the old one.
    QCOMPARE(s.window->language(), result);
    // The dialog is gone once it has been answered.
    QTRY_VERIFY(s.window->findChildren<QDialog*>().isEmpty());

    // The choice reaches the file at close, for the next start.
    QVERIFY(s.window->close());
    QFile file(s.lib->optionsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must agree with the window: after the cancelled row it still holds GER.
    QVERIFY(file.readAll().contains("<Language>" + result.toUtf8() + "</Language>"));
}

void tst_WidgetDevice::aboutDialog()
{
    Setup s = makeWindow();
    QVERIFY(s.window && s.window->isBound());
    s.window->show();

    // Copied while the dialog is open, since its label is gone by the time the text is compared.
    QString version;
    DialogAnswerer answerer;
    answerer.expect([&version](QWidget* dialog) {
        version = dialog->findChild<QLabel*>("lblVersion")->text();
        dialog->findChild<QAbstractButton*>("btnClose")->click();
    });
    s.action("actionAbout")->trigger();

    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().className, QStringLiteral("DlgAbout"));
    QCOMPARE(answerer.seen().first().title, QStringLiteral("About"));
    QCOMPARE(version, QStringLiteral("Version: %1").arg(ProgramTexts::version));
    QTRY_VERIFY(s.window->findChildren<QDialog*>().isEmpty());
}

// The close action has to do the whole job of closing: hide the window, close the link and write
// the options file. The link is closed once even though it was never opened.
void tst_WidgetDevice::closeAction()
{
    Setup s = makeWindow();
    QVERIFY(s.window && s.window->isBound());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));

    s.action("actionClose")->trigger();
    QVERIFY(!s.window->isVisible());
    QCOMPARE(s.part(IDmm_iid)->property("closeCount").toInt(), 1);
    QVERIFY(QFileInfo::exists(s.lib->optionsPath()));
}

void tst_WidgetDevice::drivesListedAtStart()
{
    // Deliberately not in alphabetical order: the list must keep the order in which the drives are
    // reported.
    const QStringList disks = { "/media/user/CARD_B", "/media/user/CARD_A", "/run/media/x/Z" };
    Setup s = makeWindow(false, disks);
    QVERIFY(s.window && s.window->isBound());
    // The drives are read once on the way up, not once per drive.
    QCOMPARE(s.part(IUDisk_iid)->property("refreshCount").toInt(), 1);

    auto* drives = s.window->findChild<QListWidget*>("lstDriver");
    QCOMPARE(drives->count(), disks.size());
    // Icons cannot be compared directly, so both are drawn at the same size and compared as
    // images. Both are converted to one format, because images of different formats never compare
    // equal.
    const QImage card
        = QIcon(":/icon/SDCard.svg").pixmap(32).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < disks.size(); ++i) {
        QCOMPARE(drives->item(i)->text(), disks.at(i));
        QCOMPARE(drives->item(i)->icon().pixmap(32).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
            card);
    }
    // Nothing was open: the empty collection is handed round once more.
    QObject* store = s.part(IShotStore_iid);
    QCOMPARE(store->property("lastFolder").toString(), QString());
    QCOMPARE(store->property("lastTopLevelOnly").toBool(), false);
}

// Goes through a real mouse click, so the window has to be exposed first. The card is the second
// drive, which shows that the clicked entry is opened and not simply the first.
void tst_WidgetDevice::clickingADriveOpensIt()
{
    const QString card = m_cards.filePath(QStringLiteral("click"));
    QVERIFY(writeCard(card));
    Setup s = makeWindow(false, { QStringLiteral("/media/elsewhere"), card });
    QVERIFY(s.window && s.window->isBound());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    auto* tabs = s.window->findChild<QTabWidget*>("tabWidget");
    // Leaves the first tab, so that the check for index 0 below proves the click brings it back.
    tabs->setCurrentIndex(1);

    auto* drives = s.window->findChild<QListWidget*>("lstDriver");
    QListWidgetItem* item = drives->item(1);
    // Item views take mouse events on their viewport, and visualItemRect() is in the viewport's
    // coordinates.
    QTest::mouseClick(
        drives->viewport(), Qt::LeftButton, {}, drives->visualItemRect(item).center());

    QObject* store = s.part(IShotStore_iid);
    QCOMPARE(store->property("lastFolder").toString(), card);
    QCOMPARE(store->property("lastTopLevelOnly").toBool(), false);
    // Sub-folders are searched; newest first.
    auto* lister = s.window->findChild<QListWidget*>("Lister");
    auto* lister2 = s.window->findChild<QTableWidget*>("Lister2");
    // Three shots, two at the top and one in DCIM; notes.txt is left out. Both lists have to
    // agree.
    QCOMPARE(lister->count(), 3);
    QCOMPARE(lister->item(0)->text(), QStringLiteral("IR_0003.bmp"));
    QCOMPARE(lister2->rowCount(), 3);
    QCOMPARE(tabs->currentIndex(), 0);
    // Mode 0 belongs to a drive from the list; a folder chosen in the dialog gives 1.
    QCOMPARE(s.window->dirMode(), 0);
    QObject* viewer = s.part(IImageViewer_iid);
    // Opening a drive lists its shots but puts none of them in the viewer.
    QCOMPARE(viewer->property("imageFile").value<quintptr>(), quintptr(0));
}

// When the open drive disappears, everything that came from it has to go: both lists, the
// measurement rows and the shot in viewer and plate.
void tst_WidgetDevice::driveChangeDropsAnOpenDrive()
{
    const QString card = m_cards.filePath(QStringLiteral("drop"));
    QVERIFY(writeCard(card));
    Setup s = makeWindow(false, { card });
    QVERIFY(s.window && s.window->isBound());
    s.window->show();
    auto* drives = s.window->findChild<QListWidget*>("lstDriver");
    // Emitted directly, so this test needs no exposed window or mouse position.
    emit drives->itemClicked(drives->item(0));
    auto* lister = s.window->findChild<QListWidget*>("Lister");
    auto* lister2 = s.window->findChild<QTableWidget*>("Lister2");
    QCOMPARE(lister->count(), 3);

    // A measurement row of the shown shot.
    auto* model
        = qobject_cast<SelModel*>(s.window->findChild<QTableView*>("tblImageSels")->model());
    QVERIFY(model);
    // The model is given pointers to these two, so they must live until the drive change has
    // removed the row.
    QObject shape;
    SelParam param;
    model->addShape({ &shape, &param });
    QCOMPARE(model->rowCount(), 1);

    auto* tabs = s.window->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentIndex(1);
    QObject* viewer = s.part(IImageViewer_iid);
    QObject* plate = s.part(IImagePlate_iid);
    // Opening the card may already have called these, so the checks below count from here.
    const int viewerCalls = viewer->property("setImageFileCount").toInt();
    const int plateCalls = plate->property("setImageFileCount").toInt();

    QObject* uDisk = s.part(IUDisk_iid);
    uDisk->setProperty("disks", QStringList { "/media/other" });
    // The window reads the new drives from the property, which therefore has to be set before the
    // signal. The number passed matches the count of drives.
    QVERIFY(QMetaObject::invokeMethod(uDisk, "disksFresh", Q_ARG(int, 1)));

    QCOMPARE(drives->count(), 1);
    QCOMPARE(drives->item(0)->text(), QStringLiteral("/media/other"));
    QCOMPARE(lister->count(), 0);
    QCOMPARE(lister2->rowCount(), 0);
    QCOMPARE(model->rowCount(), 0);
    // One more call with a null shot: viewer and plate are cleared once, not repeatedly.
    QCOMPARE(viewer->property("setImageFileCount").toInt(), viewerCalls + 1);
    QCOMPARE(viewer->property("imageFile").value<quintptr>(), quintptr(0));
    QCOMPARE(plate->property("setImageFileCount").toInt(), plateCalls + 1);
    QCOMPARE(plate->property("imageFile").value<quintptr>(), quintptr(0));
    QObject* store = s.part(IShotStore_iid);
    // An empty folder name is how the store is told to let go of the card.
    QCOMPARE(store->property("lastFolder").toString(), QString());
    QCOMPARE(store->property("lastTopLevelOnly").toBool(), false);
    // No wait cursor is left behind and the tab stays.
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!QApplication::overrideCursor());

    // No drives at all: the list empties.
    uDisk->setProperty("disks", QStringList());
    QVERIFY(QMetaObject::invokeMethod(uDisk, "disksFresh", Q_ARG(int, 0)));
    QCOMPARE(drives->count(), 0);
}

// The counterpart of the test above: a folder picked in the dialog does not belong to a listed
// drive, so a change of drives may update the drive list but not the shots.
void tst_WidgetDevice::driveChangeKeepsAFolderFromTheDialog()
{
    const QString folder = m_cards.filePath(QStringLiteral("dialog"));
    QVERIFY(writeCard(folder));
    Setup s = makeWindow(false, { QStringLiteral("/media/one") });
    QVERIFY(s.window && s.window->isBound());
    s.window->show();

    DialogAnswerer answerer;
    answerer.expect([&folder](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        dialog->setDirectory(folder);
        dialog->selectFile(folder);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    s.action("actDirectory")->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(s.window->dirMode(), 1);
    // Compared as QDir, so that a different spelling of the same folder, such as a trailing slash,
    // does not matter.
    QCOMPARE(QDir(s.window->preDir()), QDir(folder));
    QObject* store = s.part(IShotStore_iid);
    QCOMPARE(store->property("lastTopLevelOnly").toBool(), true);
    auto* lister = s.window->findChild<QListWidget*>("Lister");
    QCOMPARE(lister->count(), 2); // the folder's own level only
    // If this count rises after the drive change, the folder was needlessly read again.
    const int rescans = store->property("setFolderCount").toInt();

    QObject* uDisk = s.part(IUDisk_iid);
    uDisk->setProperty("disks", QStringList { "/media/one", "/media/two" });
    QVERIFY(QMetaObject::invokeMethod(uDisk, "disksFresh", Q_ARG(int, 2)));

    QCOMPARE(s.window->findChild<QListWidget*>("lstDriver")->count(), 2);
    QCOMPARE(lister->count(), 2);
    QCOMPARE(store->property("setFolderCount").toInt(), rescans);

    // Removable does nothing by itself.
    s.action("actRemovable")->trigger();
    QCOMPARE(store->property("setFolderCount").toInt(), rescans);
    QCOMPARE(s.window->dirMode(), 1);
}

void tst_WidgetDevice::messages()
{
    Setup s = makeWindow();
    QVERIFY(s.window && s.window->isBound());
    s.window->show();
    QObject* dmm = s.part(IDmm_iid);
    auto* list = s.window->findChild<QListWidget*>("listWidget");

    // Fewer messages than the limit, so none may be missing yet.
    for (int i = 0; i < 200; ++i)
        QVERIFY(QMetaObject::invokeMethod(dmm, "message", Q_ARG(QString, QString::number(i))));
    QCOMPARE(list->count(), 200);
    QCOMPARE(list->item(199)->text(), QStringLiteral("199"));
    // Messages are collected even while the list is hidden.
    QVERIFY(!list->isVisible());

    // The latest lines are kept, the oldest dropped.
    const int limit = Widget::messageLimit;
    // Brings the total to limit + 5 messages, numbered 0 to limit + 4. The first five, 0 to 4, are
    // dropped, so the list starts at 5 and ends at limit + 4.
    for (int i = 200; i < limit + 5; ++i)
        QVERIFY(QMetaObject::invokeMethod(dmm, "message", Q_ARG(QString, QString::number(i))));
    QCOMPARE(list->count(), limit);
    QCOMPARE(list->item(0)->text(), QStringLiteral("5"));
    QCOMPARE(list->item(limit - 1)->text(), QString::number(limit + 4));

    s.action("actionClearMsg")->trigger();
    QCOMPARE(list->count(), 0);
    // Clearing empties the list but does not stop new messages from arriving.
    QVERIFY(QMetaObject::invokeMethod(dmm, "message", Q_ARG(QString, QStringLiteral("again"))));
    QCOMPARE(list->count(), 1);
}

void tst_WidgetDevice::manual_data()
{
    QTest::addColumn<bool>("inCurrentFolder");
    QTest::newRow("next to the current folder") << true;
    QTest::newRow("not in the current folder") << false;
}

// The current folder is searched first, then the application folder. The second row has two valid
// outcomes, depending on whether a manual lies next to the test program, so the expected one is
// worked out before the trigger.
void tst_WidgetDevice::manual()
{
    QFETCH(bool, inCurrentFolder);
    Setup s = makeWindow();
    QVERIFY(s.window && s.window->isBound());

    QTemporaryDir current;
    const QString name = Widget::manualFileName();
    if (inCurrentFolder) {
        QFile pdf(current.filePath(name));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    // cleanup() moves back out of this folder after the test.
    QVERIFY(QDir::setCurrent(current.path()));

    // Without one in the current folder, the application folder's manual opens, if any.
    const QString appManual = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QString expected;
    if (inCurrentFolder)
        expected = QDir(current.path()).filePath(name);
    else if (QFileInfo::exists(appManual))
        expected = appManual;

    // Collects the addresses the window asks to open, so they can be checked below.
    UrlCatcher catcher;
    DialogAnswerer answerer;
    s.action("actionManual")->trigger();

    if (expected.isEmpty()) {
        // A missing manual is named, with the place it belongs.
        QVERIFY(catcher.urls.isEmpty());
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text,
            QStringLiteral("The user manual \"%1\" is not installed; it belongs next to the "
                           "program in %2.")
                .arg(name, QCoreApplication::applicationDirPath()));
    } else {
        QVERIFY(answerer.seen().isEmpty());
        QCOMPARE(catcher.urls.size(), 1);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(catcher.urls.first().toLocalFile()).canonicalFilePath(),
            QFileInfo(expected).canonicalFilePath());
    }
}

void tst_WidgetDevice::readingsAndTestActionDoNothing()
{
    Setup s = makeWindow();
    QVERIFY(s.window && s.window->isBound());
    s.window->show();
    QObject* dmm = s.part(IDmm_iid);
    // Passed by pointer. The signal is delivered within the invoke call, while this local still
    // exists.
    DmmData reading { QStringLiteral("23.5 C"), QDateTime::currentDateTime() };

    DialogAnswerer answerer;
    QVERIFY(QMetaObject::invokeMethod(dmm, "display", Q_ARG(const DmmData*, &reading)));
    s.action("actionTest")->trigger();
    QVERIFY(answerer.seen().isEmpty());
    // A reading must not end up among the messages either.
    QCOMPARE(s.window->findChild<QListWidget*>("listWidget")->count(), 0);
    QVERIFY(s.window->isVisible());
}

QTEST_MAIN(tst_WidgetDevice)
#include "tst_widgetdevice.moc"
