// Measures ShotStore's two costs next to what they cannot avoid, in the same run:
// - decoding the next shot of a folder (ImageFile::load through the store, into its reused
//   records) next to the plainest program doing that work: one read into a kept buffer, the
//   levels reordered, colours and temperatures from 256-entry tables into kept arrays;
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Shots of a folder loaded one after another, as stepping through it loads them: each load
    // decodes into the records the store reuses.
    constexpr int shots = 8;
    for (int i = 0; i < shots; ++i) {
        ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [i](int x, int y) { return quint8((x + 2 * y + 7 * i) % 256); });
        spec.modelCode = 5; // stored reversed: the picture is turned on reading
        if (!ShotWriter::write(
                QStringLiteral("%1/IR_%2.bmp").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')),
                spec))
            qFatal("cannot write the shots");
    }
    ShotStore store;
    if (!store.setFolder(folder, true) || store.files().size() != shots)
        qFatal("the shots are not listed");
    QStringList paths;
    for (IImageFile* file : store.files())
        paths << file->fileInfo().absoluteFilePath();
    int next = 0;
    auto decode = [&] {
        IImageFile* file = store.file(next++ % shots);
        if (!file->load())
            qFatal("the shot does not load");
        g_sink = g_sink + file->data()->tempsC.at(1234);
    };
    // The plainest program doing the same work: one read of the file into a buffer kept from
    // shot to shot, its levels reordered, and each pixel's colour and temperatures in both
    // units from 256-entry tables into arrays kept from shot to shot.
    const int n = 320 * 240;
    std::vector<char> bytes(231014);
    std::vector<uchar> levels(static_cast<size_t>(n));
    std::vector<quint32> colours(static_cast<size_t>(n));
    std::vector<double> celsius(static_cast<size_t>(n));
    std::vector<double> fahrenheit(static_cast<size_t>(n));
    int plainNext = 0;
    auto baseline = [&] {
        const int fd = ::open(
            QFile::encodeName(paths.at(plainNext++ % shots)).constData(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = fd < 0 ? -1 : ::read(fd, bytes.data(), bytes.size());
        if (fd >= 0)
            ::close(fd);
        if (got < 153657 + n + 512)
            qFatal("cannot read the shot");
        const auto* raw = reinterpret_cast<const uchar*>(bytes.data()) + 153657;
        const auto* words = raw + n;
        quint32 colourOf[256];
        double celsiusOf[256];
        double fahrenheitOf[256];
        for (int k = 0; k < 256; ++k) {
            const quint32 w = words[2 * k] | words[2 * k + 1] << 8;
            colourOf[k] = 0xff000000u | (w >> 11 & 31) << 19 | (w >> 5 & 63) << 10 | (w & 31) << 3;
            celsiusOf[k] = 20.0 + k * 0.1;
            fahrenheitOf[k] = celsiusOf[k] * 1.8 + 32.0;
        }
        for (int i = 0; i < n; ++i) {
            const uchar level = raw[n - 1 - i];
            levels[size_t(i)] = level;
            colours[size_t(i)] = colourOf[level];
            celsius[size_t(i)] = celsiusOf[level];
            fahrenheit[size_t(i)] = fahrenheitOf[level];
        }
        g_sink = g_sink + celsius[1234] + fahrenheit[99] + levels[5] + colours[8];
    };
    for (int i = 0; i < shots; ++i) { // the records and the page cache warm
        decode();
        baseline();
    }
    const auto [value, base] = medianPair(301, decode, baseline);
    print("decode the next shot of a folder", value, base, "<= 1.5x baseline");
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
