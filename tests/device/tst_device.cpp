/*
 * Checks how bytes from a serial port become lines, messages and readings, and how ports are
 * matched, opened, watched and lost. PtyPair plays the camera: a test writes on its controlling
 * side, SerialDevice reads the terminal side, and DeviceLink turns the bytes into signals that
 * spies count. Two table-driven tests call LineSplitter and PortFinder directly, with no device at
 * all. The last test loads the built plug-in and goes through its interfaces instead of the
 * classes. Received bytes arrive through the event loop, so a test waits on a spy or a QTRY macro
 * before it compares them.
 */
#include "devicelink.h"
#include "linesplitter.h"
#include "portfinder.h"
#include "serialdevice.h"

#include "idmm.h"
#include "serialdeviceinf.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {
// A pseudo-terminal pair: the link opens the terminal side by its name, the test plays the
// camera on the controlling side.
class PtyPair
{
public:
    // If openpty() fails, both descriptors stay -1 and the name stays empty, so isValid() is false
    // and the destructor has nothing to close.
    PtyPair()
    {
        char name[256] = {};
        if (::openpty(&m_camera, &m_terminal, name, nullptr, nullptr) == 0) {
            m_name = QString::fromLocal8Bit(name);
            ::fcntl(m_camera, F_SETFL, ::fcntl(m_camera, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyPair()
    {
        closeCamera();
        if (m_terminal >= 0)
            ::close(m_terminal);
    }
    // The name is set only after openpty() succeeded, so it doubles as the success flag.
    bool isValid() const { return !m_name.isEmpty(); }
    QString terminalName() const { return m_name; }

    // True only when the whole block was accepted; a short write counts as a failure.
    bool send(const QByteArray& bytes) const
    {
        return ::write(m_camera, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Does not block, because the constructor set O_NONBLOCK: with nothing to read it returns an
    // empty array. One call gives at most 256 bytes and perhaps only part of what was written, so
    // callers add the pieces up.
    QByteArray receive() const
    {
        char buffer[256];
        const ssize_t n = ::read(m_camera, buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
    }
    // Lets only the link hold the terminal side, as a real port would be held.
    void releaseTerminal()
    {
        if (m_terminal >= 0)
            ::close(m_terminal);
        // Reset so that the destructor does not close the same number again, which by then may
        // belong to another open file.
        m_terminal = -1;
    }
    // Closing the controlling side hangs up the terminal side, which is how a test unplugs the
    // camera. It can be called early, since the destructor's second call then finds -1.
    void closeCamera()
    {
        if (m_camera >= 0)
            ::close(m_camera);
        m_camera = -1;
    }

private:
    int m_camera = -1;
    int m_terminal = -1;
    QString m_name;
};

// A negative id means the port reports none: the flag is false and the number is stored as 0. For
// example port("ttyX", -1, 0x5740) has no vendor id, vendorId 0, and product id 0x5740.
PortFinder::PortIds port(const QString& name, int vendor, int product)
{
    PortFinder::PortIds ids;
    ids.name = name;
    ids.hasVendorId = vendor >= 0;
    ids.vendorId = quint16(qMax(vendor, 0));
    ids.hasProductId = product >= 0;
    ids.productId = quint16(qMax(product, 0));
    return ids;
}
}

// Lets the vector travel in a QVariant, which the test data columns and QFETCH need. It has to
// stand at global scope and before the first use of the type as a column.
Q_DECLARE_METATYPE(QVector<PortFinder::PortIds>)

// The device link runs over a real pseudo-terminal; the plug-in is loaded from its .so.
class tst_Device : public QObject
{
    Q_OBJECT

private slots:
    void lineSplitter_data();
    void lineSplitter();
    void portMatch_data();
    void portMatch();

    void linesArriveAsMessagesAndReadings();
    void writesReachTheCamera();
    void cameraGoneEndsTheLink();
    void closeDeviceIsHarmless();
    void openFails_data();
    void openFails();

    void usbRefreshedWhenPortsChange();
    void portsPolledWhenDevCannotBeWatched();
    void pluginAnswersFourContracts();
};

void tst_Device::lineSplitter_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("rest");
    QTest::newRow("lines in one chunk")
        << QList<QByteArray> { "T=23.5\nT=24.0\n" } << QStringList { "T=23.5", "T=24.0" } << "";
    // The CR ends one chunk and its LF begins the next, so the splitter must carry state between
    // calls to feed(). The unfinished "T=" comes out only through flush().
    QTest::newRow("line split over chunks, CR LF")
        << QList<QByteArray> { "T=2", "3.5\r", "\nT=" } << QStringList { "T=23.5" } << "T=";
    QTest::newRow("empty lines skipped")
        << QList<QByteArray> { "\n\r\n\nok\n" } << QStringList { "ok" } << "";
    // The bytes e2 84 83 are one character, U+2103, while a lone ff is not valid UTF-8 and becomes
    // the replacement character U+FFFD.
    QTest::newRow("UTF-8 and a broken byte") << QList<QByteArray> { "25 \xe2\x84\x83\n\xff\n" }
                                             << QStringList { "25 \u2103", "\ufffd" } << "";
    // There is no line end here, so the splitter has to cut by itself: the first maxLineLength
    // characters come out as a line and the 10 left over wait for flush().
    const QByteArray endless(LineSplitter::maxLineLength + 10, 'x');
    QTest::newRow("endless line cut at the limit")
        << QList<QByteArray> { endless }
        << QStringList { QString(LineSplitter::maxLineLength, 'x') } << "xxxxxxxxxx";
}

void tst_Device::lineSplitter()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, lines);
    QFETCH(QString, rest);
    LineSplitter splitter;
    QStringList got;
    for (const QByteArray& chunk : chunks)
        got += splitter.feed(chunk);
    QCOMPARE(got, lines);
    QCOMPARE(splitter.flush(), rest);
    // The first flush() must also empty the splitter, or the same rest would be reported twice.
    QCOMPARE(splitter.flush(), QString());
}

void tst_Device::portMatch_data()
{
    QTest::addColumn<QVector<PortFinder::PortIds>>("ports");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("index");
    const QVector<PortFinder::PortIds> machine
        = { port("ttyS0", -1, -1), port("ttyUSB0", 0x0403, 0x6001), port("ttyACM0", 0x0483, 0x5740),
              port("ttyACM1", 0x0483, 0x5740) };
    // Entries 2 and 3 carry the same ids; the lower index wins.
    QTest::newRow("camera found, first of two") << machine << 0x0483 << 0x5740 << 2;
    QTest::newRow("other adapter") << machine << 0x0403 << 0x6001 << 1;
    QTest::newRow("vendor only matches nothing") << machine << 0x0483 << 0x1234 << -1;
    // The absent ids are stored as 0, so comparing the numbers alone would give index 0 here. The
    // flags must be checked too.
    QTest::newRow("no ids never match zero")
        << QVector<PortFinder::PortIds> { port("ttyS0", -1, -1) } << 0 << 0 << -1;
    QTest::newRow("product id without vendor id")
        << QVector<PortFinder::PortIds> { port("ttyX", -1, 0x5740) } << 0 << 0x5740 << -1;
    QTest::newRow("no ports") << QVector<PortFinder::PortIds> {} << 0x0483 << 0x5740 << -1;
}

void tst_Device::portMatch()
{
    QFETCH(QVector<PortFinder::PortIds>, ports);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(int, index);
    QCOMPARE(PortFinder::match(ports, vendor, product), index);
}

// Follows bytes from the pseudo-terminal to both outputs of the link: the text in message() and
// the same text with a time in display().
void tst_Device::linesArriveAsMessagesAndReadings()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialDevice device;
    DeviceLink link;
    // The lambda refers to pty, so pty is declared before the link and outlives it.
    link.setPortLocator([&pty] { return pty.terminalName(); });
    QSignalSpy opened(&link, &DeviceLink::opened);
    QSignalSpy messages(&link, &DeviceLink::message);
    QStringList readings;
    QList<QDateTime> times;
    // The line and time are copied inside the handler, so the later checks do not depend on how
    // long the pointed-to data lives.
    connect(&link, &DeviceLink::display, this, [&](const DmmData* data) {
        readings << data->line;
        times << data->time;
    });

    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(link.openDevice(&device));
    QCOMPARE(opened.count(), 1);
    QVERIFY(link.isDeviceOpen());
    // Done only after the link has opened the terminal, so that one side holder takes over from
    // the other without a gap.
    pty.releaseTerminal();

    // One full line and the start of another: only "T=23.5" may be reported now. The "T=2" is kept
    // and joins the "4.0" of the next send to make "T=24.0".
    QVERIFY(pty.send("T=23.5\r\nT=2"));
    QVERIFY(messages.wait());
    QVERIFY(pty.send("4.0\r\nMAX=31.2\n"));
    QTRY_COMPARE(messages.count(), 3);
    QCOMPARE(messages.at(0).at(0).toString(), QString("T=23.5"));
    QCOMPARE(messages.at(1).at(0).toString(), QString("T=24.0"));
    QCOMPARE(messages.at(2).at(0).toString(), QString("MAX=31.2"));
    QCOMPARE(readings, QStringList({ "T=23.5", "T=24.0", "MAX=31.2" }));
    // The lower bound has one second of slack; the upper bound is the present moment.
    for (const QDateTime& time : times)
        QVERIFY(time >= before.addSecs(-1) && time <= QDateTime::currentDateTime());

    // Opening an open link changes nothing.
    QVERIFY(link.openDevice(&device));
    QCOMPARE(opened.count(), 1);
}

void tst_Device::writesReachTheCamera()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialDevice device;
    // Before a port is open a write returns -1, not 0.
    QCOMPARE(device.writeBytes("early"), qint64(-1));
    QVERIFY(device.openPort(pty.terminalName(), DeviceLink::baudRate));
    QCOMPARE(device.writeBytes("READ\r\n"), qint64(6));
    QByteArray got;
    // QTRY_VERIFY evaluates its expression repeatedly, so each round reads once more and appends.
    // Since got only grows, the condition stays true when evaluated again.
    QTRY_VERIFY((got += pty.receive()).contains("READ\r\n"));
    device.closePort();
    QVERIFY(!device.isOpen());
}

void tst_Device::cameraGoneEndsTheLink()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialDevice device;
    DeviceLink link;
    link.setPortLocator([&pty] { return pty.terminalName(); });
    QSignalSpy messages(&link, &DeviceLink::message);
    QSignalSpy closed(&link, &DeviceLink::closed);
    QSignalSpy received(&device, &SerialDevice::bytesReceived);
    QVERIFY(link.openDevice(&device));
    pty.releaseTerminal();

    // The last words of the camera, without a line end, still reach the list.
    QVERIFY(pty.send("BYE"));
    // Waits on the device, not on the link: without a line end no message comes, so this is the
    // sign that the bytes arrived before the camera is closed.
    QVERIFY(received.wait());
    QCOMPARE(messages.count(), 0);
    pty.closeCamera();
    QVERIFY(closed.wait());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!link.isDeviceOpen());
    QVERIFY(!device.isOpen());
    // The kept "BYE" is delivered when the link ends, so the count goes from 0 to 1.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QString("BYE"));

    // The link has already closed itself, so an explicit close must not emit closed() a second
    // time.
    link.closeDevice();
    QCOMPARE(closed.count(), 1);
}

// Closing a link that is not open emits nothing, whether it was never opened or was just closed.
// Two rounds on one device show that a closed link can be opened again, with one opened() and one
// closed() per round.
void tst_Device::closeDeviceIsHarmless()
{
    SerialDevice device;
    DeviceLink link;
    QSignalSpy opened(&link, &DeviceLink::opened);
    QSignalSpy closed(&link, &DeviceLink::closed);
    link.closeDevice();
    link.closeDevice();
    QCOMPARE(closed.count(), 0);

    PtyPair pty;
    QVERIFY(pty.isValid());
    link.setPortLocator([&pty] { return pty.terminalName(); });
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(link.openDevice(&device));
        QCOMPARE(opened.count(), round);
        link.closeDevice();
        QCOMPARE(closed.count(), round);
        QVERIFY(!device.isOpen());
        link.closeDevice();
        QCOMPARE(closed.count(), round);
    }
}

// Each row fails at a different point: no location at all, a path that does not exist, a path that
// opens but is no terminal, and no device object to open it with.
void tst_Device::openFails_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("withDevice");
    QTest::newRow("camera not plugged in") << "" << true;
    QTest::newRow("port vanished") << "/dev/kelvo-no-such-port" << true;
    QTest::newRow("not a terminal") << "/dev/null" << true;
    QTest::newRow("no serial device") << "/dev/ptmx" << false;
}

void tst_Device::openFails()
{
    QFETCH(QString, location);
    QFETCH(bool, withDevice);
    SerialDevice device;
    DeviceLink link;
    link.setPortLocator([location] { return location; });
    QSignalSpy opened(&link, &DeviceLink::opened);
    QSignalSpy closed(&link, &DeviceLink::closed);
    QVERIFY(!link.openDevice(withDevice ? &device : nullptr));
    QVERIFY(!link.isDeviceOpen());
    QVERIFY(!device.isOpen());
    // closed() pairs with opened(), so closing after a failed open stays silent.
    link.closeDevice();
    QCOMPARE(opened.count(), 0);
    QCOMPARE(closed.count(), 0);
}

void tst_Device::usbRefreshedWhenPortsChange()
{
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    QStringList ports = { "/dev/ttyS0 0000:0000 " };
    // The second argument is the folder to watch. A temporary one lets the test create and remove
    // nodes without touching /dev.
    SerialDevice device(nullptr, dev.path());
    device.setPortLister([&ports] { return ports; });
    QSignalSpy refreshed(&device, &SerialDevice::usbRefreshed);

    // The camera is plugged in: a node appears and the set of ports grows.
    ports << "/dev/ttyACM0 0483:5740 00000000001A";
    // The list was changed first, because the new node makes the device ask the lister again; in
    // the other order it could still see the old set and report nothing.
    QFile node(dev.filePath("ttyACM0"));
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.close();
    QVERIFY(refreshed.wait());
    QCOMPARE(refreshed.count(), 1);

    // Changes in /dev that leave the ports as they were say nothing.
    device.checkPorts();
    QCOMPARE(refreshed.count(), 1);

    ports.removeLast();
    QVERIFY(QFile::remove(node.fileName()));
    QVERIFY(refreshed.wait());
    QCOMPARE(refreshed.count(), 2);
}

// The folder does not exist, so there is nothing to watch and no node is created. The signal can
// come only from the device asking the lister by itself, within three seconds.
void tst_Device::portsPolledWhenDevCannotBeWatched()
{
    QTemporaryDir dev;
    QStringList ports;
    SerialDevice device(nullptr, dev.filePath("missing"));
    device.setPortLister([&ports] { return ports; });
    QSignalSpy refreshed(&device, &SerialDevice::usbRefreshed);
    ports << "/dev/ttyACM0 0483:5740 1";
    QVERIFY(refreshed.wait(3000));
    QCOMPARE(refreshed.count(), 1);
}

void tst_Device::pluginAnswersFourContracts()
{
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/device.so");
    QObject* root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    // qt_metacast() returns a void pointer already adjusted to the interface named by the
    // identifier, so each result must be cast to exactly that interface and no other.
    auto* serial = static_cast<SerialDeviceInf*>(root->qt_metacast(SerialDeviceInf_iid));
    auto* lookup = static_cast<SerialRS232VirInf*>(root->qt_metacast(SerialRS232VirInf_iid));
    auto* dmm = static_cast<IDmm*>(root->qt_metacast(IDmm_iid));
    auto* myDmm = static_cast<IMyDmm*>(root->qt_metacast(IMyDmm_iid));
    QVERIFY(serial && lookup && dmm && myDmm);

    QVERIFY(serial->object());
    QVERIFY(dmm->object());
    // The serial device and the link are two objects, while both meter interfaces must give the
    // same link on every call; otherwise connections would end up on different objects.
    QVERIFY(serial->object() != dmm->object());
    QCOMPARE(dmm->object(), dmm->object());
    QCOMPARE(myDmm->object(), dmm->object());

    // The program connects these signatures.
    QObject* link = dmm->object();
    // String-based connections are checked at run time only, so a changed signature would still
    // compile. An invalid spy exposes it here.
    for (const char* signal : { SIGNAL(opened()), SIGNAL(closed()), SIGNAL(message(QString)),
             SIGNAL(display(const DmmData*)) }) {
        QSignalSpy spy(link, signal);
        QVERIFY2(spy.isValid(), signal);
    }
    QSignalSpy usb(serial->object(), SIGNAL(usbRefreshed()));
    QVERIFY(usb.isValid());

    // The lookup answers what the machine has; without the camera the link cannot open. (Its
    // answer first: it waits for the plug-in's own reading of the ports, on a thread of its own.)
    const bool found = !lookup->findPort(0x0483, 0x5740).isNull();
    // The expected answer is worked out from the ports present, so the test holds with or without
    // a camera connected.
    bool cameraHere = false;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        cameraHere |= info.vendorIdentifier() == DeviceLink::cameraVendorId
            && info.productIdentifier() == DeviceLink::cameraProductId;
    }
    QCOMPARE(found, cameraHere);
    // 0x10000 does not fit in 16 bits; cut down it would become 0, so the lookup must reject it
    // instead of searching for another id.
    QVERIFY(lookup->findPort(0x10000, 0x5740).isNull());
    // Skipped when a camera is connected, because openDevice() could then succeed on the real one.
    if (!cameraHere) {
        QSignalSpy opened(link, SIGNAL(opened()));
        QVERIFY(!dmm->openDevice(serial));
        QCOMPARE(opened.count(), 0);
    }
    dmm->closeDevice();
    dmm->closeDevice();
    QVERIFY(!dmm->isDeviceOpen());

    // The serial device opens a port by name through its contract.
    PtyPair pty;
    QVERIFY(pty.isValid());
    QVERIFY(serial->openPort(pty.terminalName(), 115200));
    QCOMPARE(serial->writeBytes("PING\n"), qint64(5));
    QByteArray got;
    QTRY_VERIFY((got += pty.receive()).contains("PING\n"));
    serial->closePort();
    serial->closePort();
}

QTEST_MAIN(tst_Device)
#include "tst_device.moc"
