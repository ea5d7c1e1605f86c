// Opening a folder of 2,000 shots in Kelvo's window with the real plug-ins (offscreen): the time
// until both listers are filled and the window answers again, the time until every thumbnail
// and small picture has arrived, each next to loading and scaling the same 2,000 bitmaps in a
// plain loop; and the longest stall of the event loop while the pictures arrive.

#include "diplaythumbnailthread.h"
#include "loadscaleloop.h"
#include "pluginbinder.h"
#include "shotwriter.h"
#include "widget.h"

#include "iimagelister.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Both listers must hold exactly this many rows or openFolder aborts, and it sets the number of
// picture reports waited for: 2 x 2000 = 4000.
constexpr int shotCount = 2000;
constexpr int rounds = 5;
constexpr int tickMs = 10;

// Takes a copy, so the caller's values stay in round order. It needs at least one value; with 5
// rounds it returns the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

struct OpenFigures
{
    double listersFilledMs = 0; // loadFolder returned and a posted event came through
    // Counted from the same start as listersFilledMs, so it includes that time.
    double allPicturesMs = 0;
    // The longest lateness of a timer tick, not the whole gap between two ticks.
    double worstStallMs = 0;
};

// Checks the rows themselves, because the number of signals alone would also add up if one row
// reported twice and another not at all.
bool everyRowHasItsPicture(const QListWidget* list, const QTableWidget* table)
{
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->data(ListerRole::HasPicture).toBool())
            return false;
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 1);
        // A table cell that was never given an item yields null, so that test must come first. The
        // role sits on column 1, while the picture itself is a widget in column 0.
        if (!item || !item->data(ListerRole::HasPicture).toBool() || !table->cellWidget(row, 0))
            return false;
    }
    return true;
}

// Runs one round in nested event loops: the first ends once the window answers, the second once
// both listers have reported every picture. Any shortfall ends the program, so a returned figure
// stands for a complete load.
OpenFigures openFolder(Widget* window, const QString& folder)
{
    auto* list = window->findChild<QListWidget*>(QStringLiteral("Lister"));
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("Lister2"));
    OpenFigures figures;
    QEventLoop loop;

    QElapsedTimer timer;
    timer.start();
    window->loadFolder(folder, false);
    // The window answers once an event posted now comes through.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    figures.listersFilledMs = msSince(timer);
    if (list->count() != shotCount || table->rowCount() != shotCount)
        qFatal("the listers hold %d and %d rows", list->count(), table->rowCount());

    // Every row of both lists reports its picture through the window's two slots.
    const DiplayThumbnailThread* walk = window->thumbnailThread();
    int arrived = 0;
    const int expected = 2 * shotCount;
    // Shared by both signals; it ends the loop on the 4000th report, whichever lister that comes
    // from.
    const auto count = [&]() {
        if (++arrived == expected)
            loop.quit();
    };
    // The loop is the context object, so these connections end with it when the function returns.
    // Without that, the next round's signals would call a lambda whose captured locals are gone.
    QObject::connect(walk, &DiplayThumbnailThread::refreshLister1, &loop, count);
    QObject::connect(walk, &DiplayThumbnailThread::addLabel, &loop, count);

    QElapsedTimer tick;
    QTimer ticker;
    // Qt's default coarse timer may be off by about 5 percent of its interval; that error would be
    // mixed into the stall figure.
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(tickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        // A tick that comes 34 ms after the last one counts as a stall of 24 ms. An early tick
        // gives a negative value, which the maximum drops.
        figures.worstStallMs = std::max(figures.worstStallMs, msSince(tick) - tickMs);
        tick.restart();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Started before the ticker, because the first tick already reads this clock.
    tick.start();
    ticker.start();
    // After two minutes the loop ends anyway, and the check below then fails with the number that
    // did arrive instead of hanging.
    watchdog.start(120000);
    loop.exec();
    figures.allPicturesMs = msSince(timer);
    ticker.stop();
    if (arrived != expected || !everyRowHasItsPicture(list, table))
        qFatal("only %d of %d pictures arrived", arrived, expected);
    return figures;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const QString folder = dir.filePath(QStringLiteral("card"));
    std::fprintf(stderr, "writing %d shots ...\n", shotCount);
    for (int n = 0; n < shotCount; ++n) {
        // Adding n shifts the gradient, so neighbouring shots differ; the pattern repeats after
        // 256 shots.
        const ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [n](int x, int y) { return quint8((x + y + n) % 256); });
        const QString path = QDir(folder).filePath(
            QStringLiteral("DCIM/IR_%1.bmp").arg(n, 5, 10, QLatin1Char('0')));
        if (!ShotWriter::write(path, spec))
            qFatal("cannot write %s", qPrintable(path));
    }
    QStringList paths;
    for (const QFileInfo& info : QDir(folder + QStringLiteral("/DCIM")).entryInfoList(QDir::Files))
        paths << info.absoluteFilePath();
    // Both sides read the files from the page cache.
    for (const QString& path : qAsConst(paths)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }

    // The window as Kelvo makes it, on the plug-ins beside this program.
    Widget window(PluginBinder::defaultFolder(), dir.filePath(QStringLiteral("options.xml")));
    if (!window.isBound())
        qFatal("the plug-ins in %s do not bind", qPrintable(PluginBinder::defaultFolder()));
    window.show();
    QElapsedTimer settle;
    settle.start();
    // Lets the first show and its layout finish, so that they don't count towards the first round.
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents();

    std::vector<double> baseline, pixmaps, filled, pictures, stall;
    for (int round = 0; round < rounds; ++round) {
        // The plain loops run in the same round as the window, so a change in the machine's load
        // during the run touches both sides of the comparison.
        baseline.push_back(bench::loadScaleLoop(paths, bench::Kept::Nothing));
        pixmaps.push_back(bench::loadScaleLoop(paths, bench::Kept::Pixmaps));
        const OpenFigures figures = openFolder(&window, folder);
        filled.push_back(figures.listersFilledMs);
        pictures.push_back(figures.allPicturesMs);
        stall.push_back(figures.worstStallMs);
        std::fprintf(stderr,
            "round %d: plain loop %.0f ms (%.0f ms keeping pixmaps); listers filled %.0f ms, all "
            "pictures %.0f ms, worst stall %.1f ms\n",
            round + 1, baseline.back(), pixmaps.back(), filled.back(), pictures.back(),
            stall.back());
    }

    std::printf("bench\topen a folder of %d shots: listers filled, window answers\t%.0f\t%.0f\tms\t"
                "- (well below the baseline)\n",
        shotCount, median(filled), median(baseline));
    std::printf("bench\topen a folder of %d shots: every thumbnail arrived\t%.0f\t%.0f\tms\t"
                "<= 1.3x baseline\n",
        shotCount, median(pictures), median(baseline));
    std::printf("bench\tthe same against a loop that keeps the pictures as pixmaps\t%.0f\t%.0f\tms\t"
                "- (for comparison)\n",
        median(pictures), median(pixmaps));
    // The worst of all rounds rather than the median, since a single long stall is what this limit
    // is about.
    std::printf("bench\topen a folder: longest event-loop stall while thumbnails arrive\t%.1f\t-\t"
                "ms\t< 50 ms\n",
        *std::max_element(stall.begin(), stall.end()));
    return 0;
}
