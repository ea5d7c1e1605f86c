// A folder of 100,000 shots opened in Kelvo's window with the real plug-ins (offscreen): the
// resident memory while the thumbnails load and the user scrolls, next to the same window with
// no folder open; the longest wait of a key press for the window while that goes on; and the
// time to open the folder. The shots are links to 100 written shots, so the disk holds little.

#include "diplaythumbnailthread.h"
#include "pluginbinder.h"
#include "shotwriter.h"
#include "widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int shotCount = 100000;
constexpr int distinctShots = 100;
constexpr int runMs = 15000;
constexpr int keyEveryMs = 20;
constexpr int scrollEveryMs = 700;

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// "VmRSS" or "VmHWM" of this process, in MB.
double memoryMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// Times each key press from its posting to its arrival at the list.
class KeyClock : public QObject
{
public:
    QElapsedTimer posted;
    bool waiting = false;
    double worstMs = 0;
    int answered = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && waiting) {
            worstMs = std::max(worstMs, msSince(posted));
            waiting = false;
            ++answered;
        }
        return QObject::eventFilter(watched, event);
    }
};
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const QString folder = dir.filePath(QStringLiteral("card"));
    std::fprintf(stderr, "writing %d shots and %d links to them ...\n", distinctShots, shotCount);
    QDir().mkpath(folder);
    for (int n = 0; n < distinctShots; ++n) {
        const ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [n](int x, int y) { return quint8((x + y + 3 * n) % 256); });
        if (!ShotWriter::write(QDir(shots).filePath(QStringLiteral("S%1.bmp").arg(n)), spec))
            qFatal("cannot write the shots");
    }
    for (int n = 0; n < shotCount; ++n) {
        if (!QFile::link(QDir(shots).filePath(QStringLiteral("S%1.bmp").arg(n % distinctShots)),
                QDir(folder).filePath(QStringLiteral("IR_%1.bmp").arg(n, 6, 10, QLatin1Char('0')))))
            qFatal("cannot link the shots");
    }

    Widget window(PluginBinder::defaultFolder(), dir.filePath(QStringLiteral("options.xml")));
    if (!window.isBound())
        qFatal("the plug-ins in %s do not bind", qPrintable(PluginBinder::defaultFolder()));
    window.resize(1280, 800);
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents();
    const double emptyMb = memoryMb("VmRSS:");

    QElapsedTimer opening;
    opening.start();
    window.loadFolder(folder, true);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    const double openMs = msSince(opening);
    auto* list = window.findChild<QListWidget*>(QStringLiteral("Lister"));
    if (list->count() != shotCount)
        qFatal("the list holds %d rows", list->count());

    // While the thumbnails load: a key press every 20 ms, and a jump to another part of the
    // folder now and then, as a user scrolling through it.
    KeyClock clock;
    list->installEventFilter(&clock);
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&]() {
        if (clock.waiting)
            return;
        clock.waiting = true;
        clock.posted.start();
        QCoreApplication::postEvent(
            list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
    });
    int jump = 0;
    QTimer scroll;
    QObject::connect(&scroll, &QTimer::timeout, [&]() {
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(int(qint64(bar->maximum()) * ((jump++ * 37) % 100) / 100));
    });
    double peakRssMb = 0;
    QTimer sample;
    QObject::connect(
        &sample, &QTimer::timeout, [&]() { peakRssMb = std::max(peakRssMb, memoryMb("VmRSS:")); });
    keys.start(keyEveryMs);
    scroll.start(scrollEveryMs);
    sample.start(100);
    QTimer::singleShot(runMs, &loop, &QEventLoop::quit);
    loop.exec();
    keys.stop();
    scroll.stop();
    sample.stop();
    int pictured = 0;
    for (int row = 0; row < list->count(); ++row)
        pictured += list->item(row)->data(Qt::UserRole + 3).toBool() ? 1 : 0;
    std::fprintf(stderr,
        "opened in %.0f ms; %d key presses answered, worst %.1f ms; %d rows with pictures; "
        "resident %.0f MB (peak %.0f MB, %.0f MB with no folder)\n",
        openMs, clock.answered, clock.worstMs, pictured, memoryMb("VmRSS:"), peakRssMb, emptyMb);
    if (clock.answered < 10 || pictured == 0)
        qFatal("the window did not work through the folder");

    std::printf("bench\tresident memory with 100,000 shots open, thumbnails loading\t%.0f\t%.0f\t"
                "MB\t< 400 MB (baseline: no folder open)\n",
        peakRssMb, emptyMb);
    std::printf("bench\tlongest wait of a key press while 100,000 shots load\t%.1f\t-\tms\t"
                "< 100 ms\n",
        clock.worstMs);
    std::printf(
        "bench\topening a folder of 100,000 shots (scan and listers)\t%.0f\t-\tms\t-\n", openMs);
    return 0;
}
