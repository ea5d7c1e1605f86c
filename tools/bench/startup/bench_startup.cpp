// Measures Kelvo from launch to its first painted window, next to a bare QMainWindow program
// launched, shown and quit the same way, in the same run: both are started alternately as
// processes, with the probe plug-in (startupprobe) reporting the first paint.
// Prints one line per figure: bench, name, value, baseline, unit, target.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int rounds = 15;

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds from launch to the first painted window; negative when the program failed.
double firstPaint(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_PLUGIN_PATH", QCoreApplication::applicationDirPath() + "/benchplugins");
    environment.insert("KELVO_PROBE_LAUNCH_NS", QString::number(monotonicNs()));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QCoreApplication::applicationDirPath());
    process.start(program, { "-plugin", "startupprobe" });
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "%s did not quit\n", qPrintable(program));
        return -1;
    }
    bool ok = false;
    const qint64 ns = process.readAllStandardOutput().trimmed().split('\n').last().toLongLong(&ok);
    if (!ok) {
        std::fprintf(stderr, "%s: no first paint reported: %s\n", qPrintable(program),
            process.readAllStandardError().left(2000).constData());
        return -1;
    }
    return ns / 1e6;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    std::vector<double> kelvo;
    std::vector<double> bare;
    for (int round = 0; round < rounds; ++round) {
        kelvo.push_back(firstPaint(bin + "/Kelvo"));
        bare.push_back(firstPaint(bin + "/bare_mainwindow"));
    }
    if (*std::min_element(kelvo.begin(), kelvo.end()) < 0
        || *std::min_element(bare.begin(), bare.end()) < 0)
        return 1;
    std::printf("bench\tKelvo start-up to its first painted window (median of %d)\t%.1f\t%.1f\tms\t"
                "<= 1.3x a bare QMainWindow program\n",
        rounds, median(kelvo), median(bare));
    return 0;
}
