#include "apptestsupport.h"
#include "pluginbinder.h"
#include "shotwriter.h"
#include "widget.h"

#include "idmm.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace AppTest;

// The window with the companion plug-ins the build puts into bin/Lib, found the way Kelvo
// finds them. A plug-in library is loaded once per process, so one window is built here.
class tst_RealPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFileBinds();
    void windowWorksWithThem();
};

void tst_RealPlugins::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_RealPlugins::everyFileBinds()
{
    PluginBinder binder;
    const BoundPlugins bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(bound.isComplete(), qPrintable(bound.missing().join(", ")));
    for (const PluginBinder::FileRecord& record : binder.records())
        QVERIFY2(record.outcome == PluginBinder::Outcome::Bound, qPrintable(record.fileName));
}

void tst_RealPlugins::windowWorksWithThem()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shots"));
    const ShotSpec spec = ShotWriter::makeSpec(
        320, 240, [](int x, int y) { return quint8((x * 255 / 319 + y) / 2); });
    for (const char* name : { "IR_0001.bmp", "IR_0002.bmp", "sub/IR_0003.bmp" })
        QVERIFY(ShotWriter::write(folder + QLatin1Char('/') + QLatin1String(name), spec));

    Widget window(PluginBinder::defaultFolder(), dir.filePath(QStringLiteral("options.xml")));
    QVERIFY(window.isBound());
    // The measurement table's click is connected with the Viewer tab's widgets.
    QCOMPARE(window.signalConnections().size(), 36);
    window.viewerPage();
    QCOMPARE(window.signalConnections().size(), 37);
    for (const QMetaObject::Connection& connection : window.signalConnections())
        QVERIFY(bool(connection));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The drive list holds what the drive watcher reports.
    const QString lib = PluginBinder::defaultFolder();
    auto* uDisk = static_cast<IUDisk*>(
        QPluginLoader(lib + QStringLiteral("/udisk.so")).instance()->qt_metacast(IUDisk_iid));
    QVERIFY(uDisk);
    auto* drives = window.findChild<QListWidget*>("lstDriver");
    QTRY_COMPARE(drives->count(), uDisk->disks().size());

    // The camera's port decides Connect, at every USB refresh too.
    QObject* device = QPluginLoader(lib + QStringLiteral("/device.so")).instance();
    auto* serial = static_cast<SerialDeviceInf*>(device->qt_metacast(SerialDeviceInf_iid));
    QVERIFY(serial);
    // After the window's own look (the plug-in reads the ports once, on a thread of its own).
    auto* lookup = static_cast<SerialRS232VirInf*>(device->qt_metacast(SerialRS232VirInf_iid));
    QVERIFY(lookup);
    lookup->findPort(0x0483, 0x5740);
    bool cameraPresent = false;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        cameraPresent |= port.hasVendorIdentifier() && port.vendorIdentifier() == 0x0483
            && port.hasProductIdentifier() && port.productIdentifier() == 0x5740;
    }
    auto* connectAction = window.findChild<QAction*>("actionConnect");
    QTRY_COMPARE(connectAction->isEnabled(), cameraPresent);
    QVERIFY(QMetaObject::invokeMethod(serial->object(), "usbRefreshed"));
    QCOMPARE(connectAction->isEnabled(), cameraPresent);

    // A folder from the folder dialog: its own level only, in both listers.
    DialogAnswerer answerer;
    answerer.expect([&folder](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        dialog->setDirectory(folder);
        dialog->selectFile(folder);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.findChild<QAction*>("actDirectory")->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    auto* lister = window.findChild<QListWidget*>("Lister");
    auto* lister2 = window.findChild<QTableWidget*>("Lister2");
    QCOMPARE(lister->count(), 2);
    QCOMPARE(lister2->rowCount(), 2);
    QCOMPARE(window.findChild<QTabWidget*>("tabWidget")->currentIndex(), 0);

    // A new scan of the drives keeps a folder from the dialog open.
    uDisk->refreshDisks();
    QTRY_COMPARE(drives->count(), uDisk->disks().size());
    QCOMPARE(lister->count(), 2);

    // A message of the device link lands in the (hidden) message list.
    auto* dmm = static_cast<IDmm*>(device->qt_metacast(IDmm_iid));
    QVERIFY(dmm);
    QVERIFY(QMetaObject::invokeMethod(dmm->object(), "message", Q_ARG(QString, "hello")));
    QCOMPARE(window.findChild<QListWidget*>("listWidget")->count(), 1);

    // Closing closes the link (harmless while it is closed) and writes the options.
    QVERIFY(window.close());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("options.xml"))));
    QVERIFY(!dmm->isDeviceOpen());
}

QTEST_MAIN(tst_RealPlugins)
#include "tst_realplugins.moc"
