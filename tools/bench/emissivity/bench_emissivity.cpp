// Measures what --emissivity and --reflected add to a CSV export of 1,000 shots with the real
// kelvo-export on a RAM disk. The baseline is the very same export without them: the correction
// is a 256-entry table per shot, so the two should take the same time. The runs alternate, and
// the fastest of each is taken. Prints one line per figure: bench, name, value, baseline, unit,
// target.
#include "shotwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {
constexpr int shotCount = 1000;
constexpr int rounds = 5;

double seconds(const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationDirPath() + "/kelvo-export",
        QStringList { "--quiet", "--force" } + arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "kelvo-export failed: %s\n",
            process.readAllStandardError().left(2000).constData());
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/bench_emissivity-XXXXXX"
                                                : QDir::tempPath() + "/bench_emissivity-XXXXXX");
    // Nothing kept from a user's own work may change what is measured.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const QString card = dir.filePath("card");
    for (int i = 0; i < shotCount; ++i) {
        ShotSpec spec = ShotWriter::makeSpec(320, 240,
            [i](int x, int y) { return quint8((x * 3 + y * 5 + i * 11) ^ (x * y >> 6)); });
        spec.highTemp = qint16(300 + i % 200);
        spec.lowTemp = qint16(-50 - i % 70);
        if (!ShotWriter::write(QString("%1/DCIM/%2/IR_%3.bmp")
                                   .arg(card)
                                   .arg(100 + i % 10)
                                   .arg(i, 4, 10, QChar('0')),
                spec))
            return 1;
    }
    const QStringList plain { "--csv", card, "-o", dir.filePath("plain") };
    const QStringList corrected { "--csv", "--emissivity", "0.80", "--reflected", "35", "--unit",
        "C", card, "-o", dir.filePath("corrected") };
    // A first run of each writes the files and fills the caches.
    if (seconds(plain) < 0 || seconds(corrected) < 0)
        return 1;
    double fastestPlain = std::numeric_limits<double>::max();
    double fastestCorrected = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        const double a = seconds(plain);
        const double b = seconds(corrected);
        if (a < 0 || b < 0)
            return 1;
        fastestPlain = std::min(fastestPlain, a);
        fastestCorrected = std::min(fastestCorrected, b);
    }
    std::printf("bench\tkelvo-export --csv --emissivity --reflected, 1000 shots (ms)\t%.2f\t%.2f\t"
                "ms\t<= 1.05x the same export without them\n",
        fastestCorrected * 1000, fastestPlain * 1000);
    return 0;
}
