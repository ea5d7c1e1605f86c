// Measures ShotStore's two costs next to what they cannot avoid, in the same run:
// - decoding one shot (ImageFile::load) next to the plainest way to build a record of the same
//   arrays: one read of the file, each array filled once;
// - scanning a 10,000-file tree (ShotStore::setFolder) next to a QDirIterator walk that stats
//   every file.
// Prints one line per figure: bench, name, value, baseline, unit, target.

#include "imagefile.h"
#include "shotstore.h"
#include "shotwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {
volatile double g_sink = 0; // keeps the work of both sides from being optimised away

// The median of runs of fn, in milliseconds; the two sides alternate so that both meet the
// same cache and clock conditions.
std::pair<double, double> medianPair(
    int runs, const std::function<void()>& measured, const std::function<void()>& baseline)
{
    std::vector<double> a;
    std::vector<double> b;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        measured();
        a.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        baseline();
        b.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(a.begin(), a.begin() + runs / 2, a.end());
    std::nth_element(b.begin(), b.begin() + runs / 2, b.end());
    return { a[size_t(runs / 2)], b[size_t(runs / 2)] };
}

void print(const char* name, double value, double baseline, const char* target)
{
    std::printf("bench\t%s\t%.3f\t%.3f\tms\t%s\n", name, value, baseline, target);
    std::fflush(stdout);
}

void benchDecode(const QString& folder)
{
    const QString path = folder + "/IR_0001.bmp";
    const ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8((x + 2 * y) % 256); });
    if (!ShotWriter::write(path, spec))
        qFatal("cannot write %s", qPrintable(path));
    const QFileInfo info(path);

    auto decode = [&info] {
        ImageFile file(info);
        if (!file.load())
            qFatal("the shot does not load");
        g_sink = g_sink + file.data()->tempsC.at(1234);
    };
    // Reading the file once and filling arrays of the record's sizes from it.
    auto baseline = [&path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            qFatal("cannot open %s", qPrintable(path));
        const QByteArray bytes = file.read(231014);
        const int n = 320 * 240;
        const auto* raw = reinterpret_cast<const uchar*>(bytes.constData()) + 153657;
        QByteArray rawLevels = bytes.mid(153657, n);
        QByteArray rawPalette = bytes.mid(153657 + n, 512);
        QByteArray levels(n, Qt::Uninitialized);
        QByteArray palette(512, Qt::Uninitialized);
        // Colours are appended, so none is first constructed and then overwritten; doubles are
        // zeroed in one pass and written through a pointer, faster than appending them.
        QVector<QColor> pixels;
        QVector<QColor> paletteColors;
        QVector<double> tempsC;
        QVector<double> tempsF;
        pixels.reserve(n);
        paletteColors.reserve(256);
        tempsC.reserve(n);
        tempsF.reserve(n);
        tempsC.resize(n);
        tempsF.resize(n);
        for (int i = 0; i < 256; ++i)
            paletteColors.append(QColor(i, i, i));
        const QColor* colours = paletteColors.constData();
        char* level = levels.data();
        double* celsius = tempsC.data();
        double* fahrenheit = tempsF.data();
        for (int i = 0; i < n; ++i) {
            level[i] = char(raw[i]);
            pixels.append(colours[raw[i]]);
            celsius[i] = raw[i];
            fahrenheit[i] = raw[i];
        }
        std::copy(rawPalette.cbegin(), rawPalette.cend(), palette.begin());
        g_sink = g_sink + tempsC.at(1234) + tempsF.at(99) + levels.at(5) + palette.at(3)
            + rawLevels.at(7) + pixels.at(8).red() + paletteColors.at(9).green();
    };
    const auto [value, base] = medianPair(301, decode, baseline);
    print("decode one shot", value, base, "<= 3x baseline");
}

void benchScan(const QString& root)
{
    // 20 folders of 500 shots, as two cards' worth of DCIM folders; the scan reads no contents,
    // so empty files cost the walk what full ones would.
    const int folders = 20;
    const int perFolder = 500;
    for (int f = 0; f < folders; ++f) {
        const QString dir = QStringLiteral("%1/DCIM/%2IMAGE").arg(root).arg(100 + f);
        QDir().mkpath(dir);
        for (int i = 0; i < perFolder; ++i) {
            QFile file(QStringLiteral("%1/IR_%2.bmp").arg(dir).arg(i, 4, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write the tree");
        }
    }

    ShotStore store;
    int listed = 0;
    auto scan = [&] {
        if (!store.setFolder(root, false))
            qFatal("the scan failed");
        listed = store.files().size();
    };
    int walked = 0;
    auto baseline = [&] {
        walked = 0;
        QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            struct stat st;
            if (::stat(QFile::encodeName(it.next()).constData(), &st) == 0) {
                ++walked;
                g_sink = g_sink + double(st.st_mtime);
            }
        }
    };
    scan();
    baseline();
    const auto [value, base] = medianPair(21, scan, baseline);
    if (listed != folders * perFolder || walked != listed)
        qFatal("the scan listed %d files, the walk %d", listed, walked);
    print("scan 10000-file tree", value, base, "<= 1.3x baseline");
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    benchDecode(dir.path());
    QDir().mkpath(dir.filePath("tree"));
    benchScan(dir.filePath("tree"));
    return 0;
}
