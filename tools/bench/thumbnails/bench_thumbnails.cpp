// The thumbnails of a folder of 2,000 shots: the time until every picture has arrived through the
// thumbnail thread in real list and table widgets, next to loading and scaling the same bitmaps
// in a plain loop; and the longest stall of the event loop while the pictures arrive.

#include "diplaythumbnailthread.h"
#include "loadscaleloop.h"
#include "iimagelister.h"
#include "ishotstore.h"
#include "pluginlibrary.h"
#include "shotwriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {
constexpr int shotCount = 2000;
constexpr int rounds = 5;
constexpr int tickMs = 10;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two lists of the listers plug-in, shown side by side, filled as the window fills them.
struct Listers
{
    Listers()
    {
        QString error;
        lister = kelvo::loadPluginInterface<IImageLister>(QStringLiteral("listers"), &error);
        lister2 = kelvo::loadPluginInterface<IImageLister2>(QStringLiteral("listers"), &error);
        if (!lister || !lister2)
            qFatal("no listers plug-in: %s", qPrintable(error));
        list = qobject_cast<QListWidget*>(lister->object());
        table = qobject_cast<QTableWidget*>(lister2->object());
        if (!list || !table)
            qFatal("the listers plug-in has no list or table");
        list->resize(1200, 800);
        table->resize(800, 800);
        list->show();
        table->show();
    }

    void fill(IShotStore* store)
    {
        lister2->setCollection(store);
        lister->setCollection(store);
    }

    IImageLister* lister = nullptr;
    IImageLister2* lister2 = nullptr;
    QListWidget* list = nullptr;
    QTableWidget* table = nullptr;
};

struct WalkFigures
{
    double allPicturesMs = 0;
    double worstStallMs = 0;
    double guiCpuMs = 0; // the GUI thread's own CPU time during the walk
};

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// One walk over freshly filled lists, served as the window serves it; a 10 ms timer measures how
// late the event loop gets to it.
WalkFigures threadWalk(Listers* listers, IShotStore* store)
{
    listers->fill(store);
    // The lists are laid out and painted before the walk starts, as in the window.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents();

    WalkFigures figures;
    int arrived = 0;
    const int expected = 2 * shotCount;
    QEventLoop loop;
    QElapsedTimer walkTimer;
    QElapsedTimer tickTimer;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(tickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        const double late = tickTimer.nsecsElapsed() / 1e6 - tickMs;
        figures.worstStallMs = std::max(figures.worstStallMs, late);
        tickTimer.restart();
    });

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    const double cpuAtStart = threadCpuMs();
    walkTimer.start();
    tickTimer.start();
    ticker.start();
    watchdog.start(120000);

    // Made, connected and started as the window does it.
    auto* thread = new DiplayThumbnailThread(listers->list, listers->table);
    QObject::connect(thread, &DiplayThumbnailThread::refreshLister1, [&](int row) {
        ThumbnailRows::refreshListRow(listers->list, row, thread);
        if (++arrived == expected)
            loop.quit();
    });
    QObject::connect(thread, &DiplayThumbnailThread::addLabel, [&](int row, QLabel* label) {
        ThumbnailRows::addTableLabel(listers->table, row, label);
        if (++arrived == expected)
            loop.quit();
    });
    thread->start(QThread::InheritPriority);
    loop.exec();
    figures.allPicturesMs = walkTimer.nsecsElapsed() / 1e6;
    figures.guiCpuMs = threadCpuMs() - cpuAtStart;
    ticker.stop();
    if (arrived != expected)
        qFatal("only %d of %d pictures arrived", arrived, expected);
    DiplayThumbnailThread::stopAndDispose(thread);
    return figures;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    std::fprintf(stderr, "writing %d shots ...\n", shotCount);
    const QDateTime start(QDate(2021, 6, 1), QTime(9, 0));
    for (int n = 0; n < shotCount; ++n) {
        const ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [n](int x, int y) { return quint8((x + y + n) % 256); });
        const QString path
            = dir.filePath(QStringLiteral("IR_%1.bmp").arg(n, 5, 10, QLatin1Char('0')));
        if (!ShotWriter::write(path, spec) || !ShotWriter::setFileTime(path, start.addSecs(n)))
            qFatal("cannot write %s", qPrintable(path));
    }

    QString error;
    auto* store = kelvo::loadPluginInterface<IShotStore>(QStringLiteral("shotstore"), &error);
    if (!store)
        qFatal("no ShotStore plug-in: %s", qPrintable(error));
    store->setFolder(dir.path(), true);
    const QList<IImageFile*> files = store->files();
    if (files.size() != shotCount)
        qFatal("the store lists %d shots", int(files.size()));
    QStringList paths;
    for (IImageFile* file : files)
        paths << file->fileInfo().absoluteFilePath();

    // Both sides read the files from the page cache.
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }

    Listers listers;
    std::vector<double> keeping, discarding, walk, stall;
    for (int round = 0; round < rounds; ++round) {
        discarding.push_back(bench::loadScaleLoop(paths, bench::Kept::Nothing));
        keeping.push_back(bench::loadScaleLoop(paths, bench::Kept::Images));
        const WalkFigures figures = threadWalk(&listers, store);
        walk.push_back(figures.allPicturesMs);
        stall.push_back(figures.worstStallMs);
        std::fprintf(stderr,
            "round %d: loop %.0f ms keeping the pictures, %.0f ms discarding them; thread %.0f "
            "ms (GUI thread busy %.0f ms), worst stall %.1f ms\n",
            round + 1, keeping.back(), discarding.back(), walk.back(), figures.guiCpuMs,
            stall.back());
    }

    // The honest baseline is the plain loop that loads, scales and drops each picture: the
    // fastest way to do the same reading and scaling. The loop that keeps the pictures, as the
    // lists keep them, is shown for comparison.
    std::printf("bench\tall thumbnails of %d shots through the thread\t%.0f\t%.0f\tms\t"
                "<= 1.3x baseline\n",
        shotCount, median(walk), median(discarding));
    std::printf("bench\tthe same against a loop that keeps the pictures\t%.0f\t%.0f\tms\t"
                "- (for comparison)\n",
        median(walk), median(keeping));
    std::printf("bench\tlongest event-loop stall while thumbnails arrive\t%.1f\t-\tms\t< 50 ms\n",
        *std::max_element(stall.begin(), stall.end()));
    return 0;
}
