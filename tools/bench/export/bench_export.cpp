// Measures the real kelvo-export program on a RAM disk, each figure next to the fastest plain
// way to do the same work, in the same run:
// - CSV of 1,000 shots on one thread, next to reading the same files from the page cache plus
//   writing the same number of bytes into the same number of files;
// - the same on 8 threads: CPU time next to one thread's, and the wall-clock speed-up;
// - JSON of 1,000 shots next to the CSV of the same card, and next to reading the same files
//   plus writing the same bytes, nothing kept for the shots;
// - PNG of 1,000 shots on one thread next to a C program that reads each shot and writes its
//   levels and palette as an 8-bit palette PNG with libpng (floor_png);
// - peak memory at 1,000 and at 10,000 shots;
// - a second pass over a 10,000-file card whose outputs all exist, next to a C walk of both trees
//   (floor_walk);
// - kelvo-export --version, next to a bare QCoreApplication program: what the program's own
//   start-up adds to every run without pictures, the second pass included.
// The card is mkshot's (scene-like shots, every one different). Ratios are medians of pairs
// timed one after the other, so that both sides meet the same load.
// Prints one line per figure: bench, name, value, baseline, unit, target.
//   bench_export [--make-cards FOLDER]   (only writes the cards, to profile by hand)
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int shotCount = 1000;
constexpr int bigCardCopies = 10; // the 10,000-file card: ten folders of links to the shots
constexpr int rounds = 3;

void line(const QString& figure, double value, const QString& baseline, const char* unit,
    const char* target)
{
    std::printf("bench\t%s\t%.2f\t%s\t%s\t%s\n", qPrintable(figure), value, qPrintable(baseline),
        unit, target);
    std::fflush(stdout);
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// mkshot's card of 1,000 scene-like shots, each different.
bool writeCard(const QString& card, QStringList* files)
{
    if (QProcess::execute(QCoreApplication::applicationDirPath() + "/mkshot",
            { "--card", card, "--count", QString::number(shotCount) })
        != 0)
        return false;
    QDirIterator it(card, { "*.bmp" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files->append(it.next());
    files->sort();
    return files->size() == shotCount;
}

// The 10,000-file card: every shot under ten names (hard links), so it costs no more memory
// than the 1,000-shot card while the program sees 10,000 distinct files.
bool linkBigCard(const QStringList& shots, const QString& card, const QString& bigCard)
{
    for (int copy = 0; copy < bigCardCopies; ++copy) {
        for (const QString& shot : shots) {
            const QString name
                = QString("%1/%2/%3").arg(bigCard).arg(copy).arg(QDir(card).relativeFilePath(shot));
            QDir().mkpath(QFileInfo(name).path());
            if (::link(QFile::encodeName(shot).constData(), QFile::encodeName(name).constData())
                != 0)
                return false;
        }
    }
    return true;
}

struct Measured
{
    double seconds = 0;
    double cpuSeconds = 0; // user + system of the child
    double peakMiB = 0;
    bool ok = false;
};

double childCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
        + usage.ru_stime.tv_usec / 1e6;
}

Measured runProgram(const QString& program, const QStringList& arguments)
{
    Measured m;
    const double cpuBefore = childCpuSeconds();
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    m.ok = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    m.seconds = clock.nsecsElapsed() / 1e9;
    m.cpuSeconds = childCpuSeconds() - cpuBefore;
    if (!m.ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
            process.readAllStandardError().left(2000).constData());
    return m;
}

Measured runExport(const QStringList& arguments)
{
    return runProgram(QCoreApplication::applicationDirPath() + "/kelvo-export",
        QStringList { "--quiet" } + arguments);
}

// Peak resident memory of one run of the program, in MiB. A fresh copy of this benchmark runs
// it, so that the peak its children's usage reports is that run's alone.
double peakMiB(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
        QStringList {
            "--peak-of", QCoreApplication::applicationDirPath() + "/kelvo-export", "--quiet" }
            + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "kelvo-export failed: %s\n",
            process.readAllStandardError().left(2000).constData());
        return -1;
    }
    return process.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

int printPeakOf(const QStringList& command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return 1;
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

// The page-cache read of the inputs: each file read whole, as plainly as possible.
double readSeconds(const QStringList& files)
{
    static std::vector<char> buffer(1 << 20);
    QElapsedTimer clock;
    clock.start();
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) { }
        if (fd >= 0)
            ::close(fd);
    }
    return clock.nsecsElapsed() / 1e9;
}

// Writing the same number of bytes into the same number of files, in the same folders, with
// nothing else: one open, one write and one close per file.
double writeSeconds(const QString& outputs, const QString& plainOut)
{
    QVector<QPair<QByteArray, qint64>> files;
    QDirIterator it(outputs, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = plainOut + "/" + QDir(outputs).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        files.append({ QFile::encodeName(target), QFileInfo(path).size() });
    }
    qint64 largest = 0;
    for (const auto& file : files)
        largest = qMax(largest, file.second);
    const QByteArray content(int(largest), 'x');
    QElapsedTimer clock;
    clock.start();
    for (const auto& file : files) {
        const int fd
            = ::open(file.first.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, content.constData(), size_t(file.second)) != file.second)
            std::fprintf(stderr, "cannot write %s\n", file.first.constData());
        if (fd >= 0)
            ::close(fd);
    }
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The medians of rounds pairs, a then b in each.
std::pair<double, double> medianPairs(
    const std::function<double()>& a, const std::function<double()>& b, int pairs = 5)
{
    std::vector<double> first;
    std::vector<double> second;
    for (int i = 0; i < pairs; ++i) {
        first.push_back(a());
        second.push_back(b());
    }
    return { median(first), median(second) };
}

double best(const std::function<double()>& measure, int times = rounds)
{
    double fastest = 1e300;
    for (int i = 0; i < times; ++i)
        fastest = std::min(fastest, measure());
    return fastest;
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2 && arguments.at(1) == "--peak-of")
        return printPeakOf(arguments.mid(2));
    // The same cards, kept in a folder of one's choice, to profile the program by hand.
    if (arguments.size() == 3 && arguments.at(1) == "--make-cards") {
        const QString folder = arguments.at(2);
        QStringList files;
        return writeCard(folder + "/card", &files)
                && linkBigCard(files, folder + "/card", folder + "/bigcard")
            ? 0
            : 1;
    }
    // Inputs and outputs on a RAM disk, so the figures show the program's work, not a disk's.
    QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/bench_export-XXXXXX"
                                                : QDir::tempPath() + "/bench_export-XXXXXX");
    // No kept work: the user's own annotations stay out of the figures.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const QString card = dir.filePath("card");
    const QString bigCard = dir.filePath("bigcard");
    QStringList shots;
    std::fprintf(stderr, "writing %d shots to %s ...\n", shotCount, qPrintable(dir.path()));
    if (!dir.isValid() || !writeCard(card, &shots) || !linkBigCard(shots, card, bigCard)) {
        std::fprintf(stderr, "cannot write the card\n");
        return 1;
    }
    const QString csvOut = dir.filePath("csv");
    if (!runExport({ "--csv", "-j1", card, "-o", csvOut }).ok)
        return 1;

    // CSV on one thread next to reading the inputs and writing the same bytes.
    double oneThread = 1e300;
    double baseline = 1e300;
    double cpuOne = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const Measured m = runExport({ "--csv", "--force", "-j1", card, "-o", csvOut });
        oneThread = std::min(oneThread, m.seconds);
        cpuOne = std::min(cpuOne, m.cpuSeconds);
        baseline = std::min(baseline,
            readSeconds(shots)
                + writeSeconds(csvOut, dir.filePath("plain-" + QString::number(round))));
    }
    line("kelvo-export --csv -j1, 1000 shots (ms)", oneThread * 1000, number(baseline * 1000), "ms",
        "<= 2x page-cache read + plain write of the same bytes");

    // Eight threads: CPU time next to one thread's, and the wall-clock speed-up.
    double eight = 1e300;
    double cpuEight = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const Measured m = runExport({ "--csv", "--force", "-j8", card, "-o", csvOut });
        eight = std::min(eight, m.seconds);
        cpuEight = std::min(cpuEight, m.cpuSeconds);
    }
    line("kelvo-export --csv -j8 CPU time, 1000 shots", cpuEight * 1000, number(cpuOne * 1000),
        "ms", "<= 1.25x the CPU time of -j1");
    line("kelvo-export --csv speed-up -j1 -> -j8 (wall)", oneThread * 1000, number(eight * 1000),
        "ms", ">= 5x (ratio is the speed-up)");

    // JSON next to CSV on the same card, and next to reading the shots plus writing the same
    // bytes. Nothing is kept for the shots (a private data folder), as on most cards.
    const QString jsonOut = dir.filePath("json");
    if (!runExport({ "--json", "-j1", card, "-o", jsonOut }).ok)
        return 1;
    const auto [json, csv] = medianPairs(
        [&] {
            return runExport({ "--json", "--force", "-j1", card, "-o", jsonOut }).seconds;
        },
        [&] {
            return runExport({ "--csv", "--force", "-j1", card, "-o", csvOut }).seconds;
        });
    line("kelvo-export --json -j1 against --csv -j1, 1000 shots", json * 1000, number(csv * 1000),
        "ms", "<= 1.2x --csv");
    int plainRound = 0;
    const auto [jsonAgain, jsonFloor] = medianPairs(
        [&] {
            return runExport({ "--json", "--force", "-j1", card, "-o", jsonOut }).seconds;
        },
        [&] {
            return readSeconds(shots)
                + writeSeconds(
                    jsonOut, dir.filePath("plain-json-" + QString::number(plainRound++)));
        });
    line("kelvo-export --json -j1, 1000 shots", jsonAgain * 1000, number(jsonFloor * 1000), "ms",
        "<= 1.5x page-cache read + plain write of the same bytes");

    // PNG on one thread next to the C floor writing the same pictures as palette PNGs.
    const QString pngOut = dir.filePath("png");
    const QString floorOut = dir.filePath("floor-png");
    QDir().mkpath(floorOut);
    const QString shotList = dir.filePath("shots.txt");
    {
        QFile list(shotList);
        if (!list.open(QIODevice::WriteOnly) || list.write(shots.join('\n').toUtf8() + '\n') < 0)
            return 1;
    }
    if (!runExport({ "--png", "-j1", card, "-o", pngOut }).ok)
        return 1;
    const auto [png, pngFloor] = medianPairs(
        [&] {
            return runExport({ "--png", "--force", "-j1", card, "-o", pngOut }).seconds;
        },
        [&] {
            return runProgram("sh",
                { "-c", "\"$0\" \"$1\" < \"$2\" > /dev/null",
                    QCoreApplication::applicationDirPath() + "/floor_png", floorOut, shotList })
                .seconds;
        });
    line("kelvo-export --png -j1, 1000 shots", png * 1000, number(pngFloor * 1000), "ms",
        "<= 1.5x a C program writing the same palette PNGs with libpng");
    const double pngEight = best([&] {
        return runExport({ "--png", "--force", "-j8", card, "-o", pngOut }).seconds;
    });
    line("kelvo-export --png speed-up -j1 -> -j8 (wall)", png * 1000, number(pngEight * 1000), "ms",
        "- (ratio is the speed-up)");

    line("peak memory of kelvo-export --csv -j8, 1000 shots",
        peakMiB({ "--csv", "--force", "-j8", card, "-o", csvOut }), "-", "MiB",
        "bounded by the threads, not the card");
    // The 10,000-shot card: PNG and JSON (CSV would need 4.5 GB of RAM disk).
    const QString bigOut = dir.filePath("bigout");
    line("peak memory of kelvo-export --png --json -j8, 10000 shots",
        peakMiB({ "--png", "--json", "-j8", bigCard, "-o", bigOut }), "-", "MiB", "<= 120 MiB");
    QDirIterator pngs(bigOut, { "*.png" }, QDir::Files, QDirIterator::Subdirectories);
    while (pngs.hasNext())
        QFile::remove(pngs.next()); // room on the RAM disk; the JSON files stay for the skip pass

    // A second pass over the big card with every output present, next to a C walk of both
    // trees, each a process of its own.
    const auto [skip, walk] = medianPairs(
        [&] {
            return runExport({ "--json", bigCard, "-o", bigOut }).seconds;
        },
        [&] {
            return runProgram(
                QCoreApplication::applicationDirPath() + "/floor_walk", { bigCard, bigOut })
                .seconds;
        },
        11);
    line("skip pass, 10000 files, every output present", skip * 1000, number(walk * 1000), "ms",
        "<= 1.5x a C walk of both trees");

    const QString bare = QCoreApplication::applicationDirPath() + "/bare_coreapp";
    double startup = 1e300;
    double bareStartup = 1e300;
    for (int round = 0; round < 20; ++round) { // interleaved, so that both see the same load
        startup = std::min(startup, runExport({ "--version" }).seconds);
        bareStartup = std::min(bareStartup, runProgram(bare, {}).seconds);
    }
    line("kelvo-export --version (start-up)", startup * 1000, number(bareStartup * 1000), "ms",
        "<= 1.2x a bare QCoreApplication program");
    return 0;
}
