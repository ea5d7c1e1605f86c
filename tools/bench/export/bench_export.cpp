// Measures kelvo-export on a card of 1,000 shots:
// - shots per second exporting to CSV on every core, next to one thread that decodes the same
//   shots through the same plug-in without writing anything;
// - the CSV number formatting of one shot, next to printf;
// - the peak memory of the real program exporting the card.
#include "exportoptions.h"
#include "exportplan.h"
#include "ishotstore.h"
#include "memorytuning.h"
#include "shotexporter.h"
#include "shotstoreplugin.h"
#include "shotwriter.h"
#include "temperaturecsv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int shotCount = 1000;
// Two camera folders of 500 shots: more than one batch each, as on a well-used card.
constexpr int folderCount = 2;
// The decode-only baseline lists its folder afresh this often, as the export does, so that
// the store keeps the records of two such groups at most.
constexpr int baselineGroup = 64;
constexpr int rounds = 3;

void line(
    const char* figure, double value, const QString& baseline, const char* unit, const char* target)
{
    std::printf("bench\t%s\t%.2f\t%s\t%s\t%s\n", figure, value, qPrintable(baseline), unit, target);
    std::fflush(stdout);
}

bool writeCard(const QString& card)
{
    for (int i = 0; i < shotCount; ++i) {
        ShotSpec spec = ShotWriter::makeSpec(320, 240,
            [i](int x, int y) { return quint8((x * 3 + y * 5 + i * 11) ^ (x * y >> 6)); });
        spec.modelCode = (i % 3 == 0) ? 1 : 5;
        spec.highTemp = qint16(300 + i % 200);
        spec.lowTemp = qint16(-50 - i % 70);
        spec.longVariant = i % 4 == 0;
        const QString path = QString("%1/DCIM/%2/IR_%3.bmp")
                                 .arg(card)
                                 .arg(100 + i % folderCount)
                                 .arg(i, 4, 10, QChar('0'));
        if (!ShotWriter::write(path, spec))
            return false;
    }
    return true;
}

// One thread decodes every shot, listing its folder afresh every baselineGroup shots so that
// each round decodes fresh objects and memory stays bounded, like the export.
double decodeOnlyShotsPerSecond(IShotStore* store, const QString& card)
{
    QElapsedTimer clock;
    clock.start();
    int decoded = 0;
    for (int f = 0; f < folderCount; ++f) {
        const QString folder = QString("%1/DCIM/%2").arg(card).arg(100 + f);
        store->setFolder(folder, true);
        const int count = store->files().size();
        for (int first = 0; first < count; first += baselineGroup) {
            if (first > 0)
                store->setFolder(folder, true);
            const QList<IImageFile*> files = store->files();
            for (int i = first; i < qMin(count, first + baselineGroup); ++i)
                decoded += files.at(i)->load() ? 1 : 0;
        }
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (decoded != shotCount)
        std::fprintf(stderr, "decoded %d of %d shots\n", decoded, shotCount);
    return decoded / seconds;
}

double exportShotsPerSecond(IShotStore* store, const QString& card, const QString& out)
{
    ExportOptions options;
    options.inputs = QStringList { card };
    options.outputDir = out;
    options.csv = true;
    options.force = true;
    QElapsedTimer clock;
    clock.start();
    ExportPlanner planner(store);
    const ExportPlan plan = planner.plan(options.inputs);
    ShotExporter exporter(store, options);
    const ExportCounts counts = exporter.run(plan.tasks);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (counts.written != shotCount || counts.failed != 0)
        std::fprintf(
            stderr, "wrote %d of %d files, %d failed\n", counts.written, shotCount, counts.failed);
    return counts.shots / seconds;
}

// Milliseconds to write the CSV text of one decoded shot: ours, and the plain way with printf
// for every value.
void csvFigures(IShotStore* store, const QString& card, double* ours, double* printfBaseline)
{
    store->setFolder(card + "/DCIM/100", true);
    IImageFile* file = store->file(0);
    if (!file || !file->load()) {
        std::fprintf(stderr, "cannot decode a shot\n");
        return;
    }
    const ThermalImageData* data = file->data();
    const int repeats = 50;
    size_t sink = 0;

    QByteArray csv;
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < repeats; ++r) {
        TemperatureCsv::build(data->tempsC.constData(), data->width, data->height, 1, &csv);
        sink += size_t(csv.size());
    }
    *ours = clock.nsecsElapsed() / 1e6 / repeats;

    clock.start();
    for (int r = 0; r < repeats; ++r) {
        QByteArray text;
        char buffer[64];
        for (int y = 0; y < data->height; ++y) {
            for (int x = 0; x < data->width; ++x) {
                const int n = std::snprintf(buffer, sizeof buffer, "%.1f%c",
                    data->tempsC.at(y * data->width + x), x + 1 < data->width ? ',' : '\n');
                text.append(buffer, n);
            }
        }
        sink += size_t(text.size());
    }
    *printfBaseline = clock.nsecsElapsed() / 1e6 / repeats;
    if (sink == 0)
        std::fprintf(stderr, "nothing formatted\n");
}

// Peak resident memory of the real program exporting the card, in MiB.
double programPeakMemory(const QString& card, const QString& out)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/kelvo-export",
        { "--csv", "--force", "--quiet", card, "-o", out });
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(
            stderr, "kelvo-export failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024.0;
}
}

int main(int argc, char* argv[])
{
    // As the program does, so that the export in this process and the baseline see the same
    // allocator.
    MemoryTuning::keepFreedBlocksForReuse();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString card = dir.filePath("card");
    std::fprintf(stderr, "writing %d shots ...\n", shotCount);
    if (!dir.isValid() || !writeCard(card)) {
        std::fprintf(stderr, "cannot write the card\n");
        return 1;
    }
    QString error;
    IShotStore* store = ShotStorePlugin::load(ShotStorePlugin::defaultPath(), &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Output on the temporary folder's disk, where every file is synced as it is committed,
    // and, where there is one, on a RAM disk, which shows the work of the program alone.
    QVector<QPair<QString, QString>> targets { { "temp disk", dir.filePath("out") } };
    QTemporaryDir ramDir("/dev/shm/bench_export-XXXXXX");
    if (ramDir.isValid())
        targets.append({ "RAM disk", ramDir.path() });

    // Best of a few rounds of each, alternating, so all see the same warm file cache.
    double baseline = 0;
    QVector<double> exported(targets.size(), 0.0);
    for (int round = 0; round < rounds; ++round) {
        baseline = qMax(baseline, decodeOnlyShotsPerSecond(store, card));
        for (int t = 0; t < targets.size(); ++t)
            exported[t] = qMax(exported[t], exportShotsPerSecond(store, card, targets[t].second));
    }
    for (int t = 0; t < targets.size(); ++t) {
        const QString figure = QString("export %1 shots to CSV, %2 threads, %3")
                                   .arg(shotCount)
                                   .arg(QThread::idealThreadCount())
                                   .arg(targets[t].first);
        line(qPrintable(figure), exported[t], QString::number(baseline, 'f', 2), "shots/s",
            ">= 3x baseline (1 thread decoding only)");
    }

    double ours = 0;
    double printfBaseline = 0;
    csvFigures(store, card, &ours, &printfBaseline);
    line("CSV text of one shot (76800 values)", ours, QString::number(printfBaseline, 'f', 2), "ms",
        "<= baseline (printf per value)");
    store->setFolder(QString(), false);
    store->setFolder(QString(), false);

    const double peak = programPeakMemory(card, dir.filePath("out-memory"));
    line("peak memory of kelvo-export, 1000 shots", peak, "-", "MiB",
        "bounded: records of two batches, not of the whole card");
    return 0;
}
