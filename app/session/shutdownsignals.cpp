#include "shutdownsignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QVector>
#include <QWidget>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
const int handledSignals[] = { SIGTERM, SIGINT, SIGHUP };
constexpr int signalCount = int(sizeof(handledSignals) / sizeof(handledSignals[0]));

// Read end [0] and write end [1] of the self-pipe; -1 while no instance is active.
int pipeEnds[2] = { -1, -1 };
struct sigaction previousActions[signalCount];
struct sigaction previousAlarm;
volatile sig_atomic_t deadlineMs = 0;
volatile sig_atomic_t firstSignal = 0;

extern "C" void onDeadline(int)
{
    ::_exit(128 + (firstSignal != 0 ? int(firstSignal) : SIGTERM));
}

// Arms the watchdog once, from the handler: setitimer is async-signal-safe.
void armDeadline(int signalNumber)
{
    if (firstSignal != 0 || deadlineMs <= 0)
        return;
    firstSignal = signalNumber;
    itimerval timer = {};
    timer.it_value.tv_sec = deadlineMs / 1000;
    timer.it_value.tv_usec = (deadlineMs % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

extern "C" void onSignal(int signalNumber)
{
    // Only async-signal-safe calls here: write() on a non-blocking pipe. When the pipe is full
    // the byte is dropped, which is harmless: the reader is already due to run.
    const int savedErrno = errno;
    armDeadline(signalNumber);
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool openPipe()
{
    if (::pipe(pipeEnds) != 0)
        return false;
    for (int end : pipeEnds) {
        const int flags = ::fcntl(end, F_GETFL);
        ::fcntl(end, F_SETFL, flags | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

void closePipe()
{
    for (int& end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}
#endif

// A window the user can see and that closeAllWindows() would try to close.
bool anyWindowOpen()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (const QWidget* widget : widgets) {
        if (widget->isVisible() && widget->windowType() != Qt::Desktop
            && !widget->testAttribute(Qt::WA_DontShowOnScreen))
            return true;
    }
    return false;
}
}

ShutdownSignals::ShutdownSignals(QObject* parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (pipeEnds[0] >= 0) {
        qWarning("ShutdownSignals: another instance already handles the signals");
        return;
    }
    if (!openPipe()) {
        qWarning("ShutdownSignals: cannot create a pipe; signals end the program at once");
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readSignals);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < signalCount; ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);
    struct sigaction alarm = {};
    alarm.sa_handler = onDeadline;
    sigemptyset(&alarm.sa_mask);
    ::sigaction(SIGALRM, &alarm, &previousAlarm);
    firstSignal = 0;
    m_active = true;
#endif
}

ShutdownSignals::~ShutdownSignals()
{
#ifdef Q_OS_UNIX
    if (!m_active)
        return;
    // Ended in time: the watchdog goes first.
    const itimerval off = {};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    deadlineMs = 0;
    ::sigaction(SIGALRM, &previousAlarm, nullptr);
    for (int i = 0; i < signalCount; ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    closePipe();
#endif
}

void ShutdownSignals::setDeadline(int milliseconds)
{
#ifdef Q_OS_UNIX
    if (m_active)
        deadlineMs = milliseconds;
#else
    Q_UNUSED(milliseconds)
#endif
}

void ShutdownSignals::readSignals()
{
#ifdef Q_OS_UNIX
    QVector<int> numbers;
    unsigned char bytes[32];
    ssize_t count;
    while ((count = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            numbers.append(bytes[i]);
    }
    if (numbers.isEmpty())
        return;
    for (int signalNumber : qAsConst(numbers))
        emit received(signalNumber);
    // Queued: the close runs from the event loop proper, not inside the notifier's dispatch.
    QMetaObject::invokeMethod(this, &ShutdownSignals::closeWindows, Qt::QueuedConnection);
#endif
}

void ShutdownSignals::closeWindows()
{
    // A modal box first: its loop would hold the close of the window behind it.
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->close())
            break;
    }
    QApplication::closeAllWindows();
    // A window that refused to close keeps the program running, as a user's close would.
    if (!anyWindowOpen())
        QCoreApplication::quit();
}
