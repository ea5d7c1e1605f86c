// Measures the real kelvo-export program on a RAM disk, each figure next to the fastest plain
// way to do the same work, in the same run:
// - CSV of 1,000 shots on one thread, next to reading the same files from the page cache plus
//   writing the same number of bytes into the same number of files;
// - the same on 8 threads: CPU time next to one thread's, and the wall-clock speed-up;
// - PNG of 1,000 shots next to ImageMagick's mogrify converting the same pictures with as many
//   processes;
// - peak memory at 1,000 and at 10,000 shots;
// - a second pass over a 10,000-file card whose outputs all exist, next to find | sort;
// - kelvo-export --version, next to a bare QCoreApplication program: what the program's own
//   start-up adds to every run without pictures, the second pass included.
// Prints one line per figure: bench, name, value, baseline, unit, target.
//   bench_export [--make-cards FOLDER]   (only writes the cards, to profile by hand)
#include "shotwriter.h"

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

// Ten camera folders of 100 shots, each shot different.
bool writeCard(const QString& card, QStringList* files)
{
    for (int i = 0; i < shotCount; ++i) {
        ShotSpec spec = ShotWriter::makeSpec(320, 240,
            [i](int x, int y) { return quint8((x * 3 + y * 5 + i * 11) ^ (x * y >> 6)); });
        spec.modelCode = (i % 3 == 0) ? 1 : 5;
        spec.highTemp = qint16(300 + i % 200);
        spec.lowTemp = qint16(-50 - i % 70);
        spec.longVariant = i % 4 == 0;
        const QString path
            = QString("%1/DCIM/%2/IR_%3.bmp").arg(card).arg(100 + i % 10).arg(i, 4, 10, QChar('0'));
        if (!ShotWriter::write(path, spec))
            return false;
        files->append(path);
    }
    return true;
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

    // PNG on eight threads next to mogrify converting the same pictures with eight processes:
    // the bitmap of each shot as its own header gives its length, without the trailer and
    // padding ImageMagick does not know.
    const QString pngOut = dir.filePath("png");
    const QString pictures = dir.filePath("pictures");
    const QString mogrifyOut = dir.filePath("mogrify");
    QDir().mkpath(mogrifyOut);
    for (const QString& shot : qAsConst(shots)) {
        QFile in(shot);
        QFile out(pictures + "/" + QDir(card).relativeFilePath(shot));
        QDir().mkpath(QFileInfo(out).path());
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray bitmap = in.read(ShotFormat::trailerOffset);
        const auto* header = reinterpret_cast<const uchar*>(bitmap.constData());
        const int length = header[2] | header[3] << 8 | header[4] << 16 | header[5] << 24;
        if (out.write(bitmap.left(length)) != length)
            return 1;
    }
    const double ours = best([&] {
        return runExport({ "--png", "--force", "-j8", card, "-o", pngOut }).seconds;
    });
    QString theirs = "-";
    if (!QStandardPaths::findExecutable("mogrify").isEmpty()) {
        const double seconds = best([&] {
            QStringList arguments { "-c",
                "find \"$0\" -name '*.bmp' -print0 | xargs -0 -P8 -n125 mogrify -path \"$1\" "
                "-format png",
                pictures, mogrifyOut };
            return runProgram("sh", arguments).seconds;
        });
        theirs = number(seconds * 1000);
    }
    line("kelvo-export --png -j8, 1000 shots", ours * 1000, theirs, "ms",
        "< mogrify -format png, 8 processes");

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

    // A second pass over the big card with every output present, next to listing the card.
    const double skip = best(
        [&] {
            return runExport({ "--json", bigCard, "-o", bigOut }).seconds;
        },
        5);
    const double find = best(
        [&] {
            return runProgram(
                "sh", { "-c", "find \"$0\" -printf '%p\\n' | sort > /dev/null", bigCard })
                .seconds;
        },
        5);
    line("skip pass, 10000 files, every output present", skip * 1000, number(find * 1000), "ms",
        "<= 2x find -printf, sorted");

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
