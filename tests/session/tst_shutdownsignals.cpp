#include "shutdownsignals.h"

#include <QCloseEvent>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <csignal>

namespace {
// A window that counts its close events and may refuse them, as a window with unsaved work.
class CloseCountingWindow : public QWidget
{
public:
    int closeEvents = 0;
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        if (refuseClose) {
            event->ignore();
            // Ends the loop with a code of its own, which tells that nobody quit it before.
            QTimer::singleShot(0, [] { QCoreApplication::exit(refusedExitCode); });
            return;
        }
        event->accept();
    }

public:
    static constexpr int refusedExitCode = 7;
};

constexpr int timedOutExitCode = 99;

// Runs the event loop with the signal raised from inside it; a loop that does not end within
// a bounded time is stopped with timedOutExitCode.
int runLoopRaising(int signalNumber)
{
    if (signalNumber != 0)
        QTimer::singleShot(0, [signalNumber] { ::raise(signalNumber); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(timedOutExitCode); });
    watchdog.start(10000);
    return QCoreApplication::exec();
}

extern "C" void markerHandler(int) { }
}

class tst_ShutdownSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalClosesWindowAndEndsLoop_data();
    void signalClosesWindowAndEndsLoop();
    void refusedCloseKeepsRunning();
    void modalBoxIsClosedFirst();
    void signalWithoutWindowEndsLoop();
    void previousHandlersComeBack();
    void secondInstanceStaysInactive();
};

void tst_ShutdownSignals::initTestCase()
{
    // The loop must end through the handler, not because the last window went.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void tst_ShutdownSignals::signalClosesWindowAndEndsLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM from kill or a logout") << int(SIGTERM);
    QTest::newRow("SIGINT from Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGHUP when the terminal goes") << int(SIGHUP);
}

void tst_ShutdownSignals::signalClosesWindowAndEndsLoop()
{
    QFETCH(int, signalNumber);
    ShutdownSignals shutdown;
    QVERIFY(shutdown.isActive());
    QSignalSpy received(&shutdown, &ShutdownSignals::received);

    CloseCountingWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(runLoopRaising(signalNumber), 0);
    QCOMPARE(window.closeEvents, 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
}

void tst_ShutdownSignals::refusedCloseKeepsRunning()
{
    ShutdownSignals shutdown;
    CloseCountingWindow window;
    window.refuseClose = true;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(runLoopRaising(SIGTERM), CloseCountingWindow::refusedExitCode);
    QCOMPARE(window.closeEvents, 1);
    QVERIFY(window.isVisible());

    // A second signal asks again; this time the window agrees.
    window.refuseClose = false;
    QCOMPARE(runLoopRaising(SIGTERM), 0);
    QCOMPARE(window.closeEvents, 2);
    QVERIFY(!window.isVisible());
}

void tst_ShutdownSignals::modalBoxIsClosedFirst()
{
    // A box waiting for an answer, in a loop of its own, over the window: both close and both
    // loops end.
    ShutdownSignals shutdown;
    CloseCountingWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int boxResult = -1;
    QTimer::singleShot(0, &window, [&window, &boxResult] {
        QDialog box(&window);
        box.setModal(true);
        QTimer::singleShot(50, [] { ::raise(SIGTERM); });
        boxResult = box.exec();
    });
    QCOMPARE(runLoopRaising(0), 0);
    QCOMPARE(boxResult, int(QDialog::Rejected));
    QCOMPARE(window.closeEvents, 1);
    QVERIFY(!window.isVisible());
}

void tst_ShutdownSignals::signalWithoutWindowEndsLoop()
{
    ShutdownSignals shutdown;
    QCOMPARE(runLoopRaising(SIGTERM), 0);
}

void tst_ShutdownSignals::previousHandlersComeBack()
{
    struct sigaction marker = {};
    marker.sa_handler = markerHandler;
    sigemptyset(&marker.sa_mask);
    struct sigaction saved[3];
    const int numbers[] = { SIGTERM, SIGINT, SIGHUP };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(::sigaction(numbers[i], &marker, &saved[i]), 0);

    {
        ShutdownSignals shutdown;
        QVERIFY(shutdown.isActive());
        struct sigaction now = {};
        ::sigaction(SIGTERM, nullptr, &now);
        QVERIFY(now.sa_handler != markerHandler);
    }

    for (int i = 0; i < 3; ++i) {
        struct sigaction now = {};
        ::sigaction(numbers[i], &saved[i], &now);
        QVERIFY2(now.sa_handler == markerHandler, qPrintable(QString::number(numbers[i])));
    }
}

void tst_ShutdownSignals::secondInstanceStaysInactive()
{
    ShutdownSignals first;
    QVERIFY(first.isActive());
    {
        QTest::ignoreMessage(
            QtWarningMsg, "ShutdownSignals: another instance already handles the signals");
        ShutdownSignals second;
        QVERIFY(!second.isActive());
    }
    // The second one going away leaves the first one's handlers in place.
    CloseCountingWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(runLoopRaising(SIGTERM), 0);
    QCOMPARE(window.closeEvents, 1);
}

QTEST_MAIN(tst_ShutdownSignals)
#include "tst_shutdownsignals.moc"
