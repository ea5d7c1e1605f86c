// Measures kelvo-export --pdf on a card whose every shot has kept shapes and a remark, next to a
// baseline run in the same process on the same number of threads: each shot read and decoded,
// its picture coloured and drawn alone on an A4 page, and the page written to a file.

#include "displayrange.h"
#include "shotdecoder.h"
#include "shotwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int shots = 64;
constexpr int rounds = 3;

// Names count from 1: index 0 gives IR_0001.bmp. The baseline workers rebuild the same names from
// the index alone.
QString shotName(int i)
{
    return QStringLiteral("IR_%1.bmp").arg(i + 1, 4, 10, QLatin1Char('0'));
}

// Writes each shot and, under the hash of its bytes, a JSON record with a remark and three shapes.
// The store must be the folder that kelvo-export will look in; main arranges that through
// XDG_DATA_HOME.
bool makeCard(const QString& card, const QString& store)
{
    if (!QDir().mkpath(card) || !QDir().mkpath(store))
        return false;
    for (int i = 0; i < shots; ++i) {
        const ShotSpec spec = ShotWriter::makeSpec(320, 240, [i](int x, int y) {
            // A warm spot centred on (100 + i, 100), falling by 1.4 levels per pixel: 100 pixels
            // away it is at 110. Moving it with i gives each shot different bytes and so its own
            // key.
            const double hot = 250.0 - std::hypot(x - 100 - i, y - 100) * 1.4;
            // The ripple can lift the peak to 262 and the far corners fall below 0, so the value
            // is clamped before the cast, which is undefined for a double outside the range of
            // quint8.
            return quint8(std::clamp(hot + 12 * std::sin(x / 7.0), 0.0, 255.0));
        });
        const QString path = card + '/' + shotName(i);
        if (!ShotWriter::write(path, spec))
            return false;
        // The key is taken from the bytes on disk, so the shot has to be written before it can be
        // read back and hashed.
        QFile shot(path);
        if (!shot.open(QIODevice::ReadOnly))
            return false;
        const QString key
            = QCryptographicHash::hash(shot.readAll(), QCryptographicHash::Sha256).toHex();
        QFile kept(store + '/' + key + ".json");
        if (!kept.open(QIODevice::WriteOnly))
            return false;
        kept.write(R"({"format": "kelvo-annotations", "version": 1, "remark": "Bearing, east",
            "nameCounter": 3, "displayRange": {"low": 10, "high": 240}, "shapes": [
            {"kind": "Dot", "name": "S1", "at": [40, 50]},
            {"kind": "Rectangle", "name": "S2", "a": [100, 60], "b": [180, 140]},
            {"kind": "Circle", "name": "S3", "centre": [250, 180], "radius": 20}]})");
    }
    return true;
}

// The plain way: read, decode, colour, one picture on one page, write.
bool pictureOnly(const QString& shot, const QString& pdf)
{
    QFile file(shot);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ThermalImageData data;
    if (!ShotDecoder::decode(file.readAll(), &data))
        return false;
    // The same range as in the kept records, 10 to 240.
    const QImage picture = DisplayColours::picture(data, DisplayRange { 10, 240 });
    QSaveFile out(pdf);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    {
        // This block ends before the commit, so the painter and then the writer are gone and the
        // PDF is complete when the file gets its final name.
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        // Nine tenths of the page width with a twentieth on the left, so the picture is centred;
        // the height of 3/4 of the width fits 320 x 240.
        const int width = writer.width() * 9 / 10;
        painter.drawImage(QRect(writer.width() / 20, writer.height() / 3, width, width * 3 / 4),
            picture.scaled(picture.size() * 2));
        if (!painter.end())
            return false;
    }
    // QSaveFile puts the file under its real name only here; the earlier returns leave no partial
    // PDF behind.
    return out.commit();
}

// Returns -1 if any shot failed, so a run that skipped work can't pass for a fast one.
double baselineSeconds(const QString& card, const QString& out, int threads)
{
    QElapsedTimer timer;
    timer.start();
    std::atomic<int> next { 0 };
    std::atomic<bool> ok { true };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The shared atomic counter hands each index to one worker: two threads start with 0
            // and 1, and whichever finishes first takes 2. This balances the load without fixed
            // shares.
            for (int i = next++; i < shots; i = next++) {
                if (!pictureOnly(card + '/' + shotName(i), out + '/' + shotName(i) + ".pdf"))
                    ok = false;
            }
        });
    }
    // The workers hold references to the locals here, so all must be joined before the function
    // returns.
    for (std::thread& worker : workers)
        worker.join();
    return ok ? timer.nsecsElapsed() / 1e9 : -1;
}

// The time includes starting the process, which the baseline doesn't have. A failed start, a run
// over five minutes or a non-zero exit code gives -1.
double exportSeconds(const QString& card, const QString& out, int threads)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/kelvo-export",
        { "--pdf", "-q", "--force", "-j", QString::number(threads), "-o", out, card });
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Set before the first export, because the child process inherits the environment as it is
    // when it starts.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const QString card = dir.filePath("card");
    const QString out = dir.filePath("out");
    const QString baselineOut = dir.filePath("baseline");
    if (!makeCard(card, dir.filePath("data/kelvo/annotations")) || !QDir().mkpath(baselineOut))
        return 1;

    QTextStream stdOut(stdout);
    const int all = std::max(1, QThread::idealThreadCount());
    for (const int threads : { 1, all }) {
        // One unmeasured round each, so first-use costs stay out of the figures.
        if (exportSeconds(card, out, threads) < 0
            || baselineSeconds(card, baselineOut, threads) < 0)
            return 1;
        QVector<double> exportTimes;
        QVector<double> baselineTimes;
        for (int round = 0; round < rounds; ++round) {
            exportTimes.append(exportSeconds(card, out, threads));
            baselineTimes.append(baselineSeconds(card, baselineOut, threads));
        }
        // The medians are seconds for the whole card: 1.28 s over 64 shots prints as 20.00 ms per
        // shot.
        stdOut << QStringLiteral("bench\tkelvo-export --pdf, %1 kept shots, %2 thread(s), ms per "
                                 "shot\t%3\t%4\tms\t-\n")
                      .arg(shots)
                      .arg(threads)
                      .arg(median(exportTimes) * 1000 / shots, 0, 'f', 2)
                      .arg(median(baselineTimes) * 1000 / shots, 0, 'f', 2);
    }
    stdOut.flush();
    return 0;
}
