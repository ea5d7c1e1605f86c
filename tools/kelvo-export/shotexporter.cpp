#include "shotexporter.h"

#include "ishotstore.h"
#include "outputnaming.h"
#include "shotjson.h"
#include "shotpicture.h"
#include "temperaturecsv.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {
// A shot file is one of the two lengths the camera writes.
constexpr qint64 shortShotLength = 230995;
constexpr qint64 longShotLength = 231013;

enum class Kind {
    Csv,
    Png,
    Json,
};

struct Pending
{
    Kind kind;
    QString path;
};

// The store's load() says only yes or no; look at the file to tell the user why.
QString loadFailureReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return "the file no longer exists";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString("cannot be read: %1").arg(file.errorString());
    const qint64 size = file.size();
    if (size != shortShotLength && size != longShotLength)
        return QString("not a shot: %1 bytes, a shot has %2 or %3")
            .arg(size)
            .arg(shortShotLength)
            .arg(longShotLength);
    return "not a shot: its picture size does not fit the file";
}

bool isComplete(const ThermalImageData& data)
{
    if (data.width <= 0 || data.height <= 0)
        return false;
    const qint64 pixels = qint64(data.width) * data.height;
    return data.tempsC.size() == pixels && data.tempsF.size() == pixels
        && data.pixels.size() == pixels;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray pngBytes(const ThermalImageData& data, int scale, QString* error)
{
    const QImage image = ShotPicture::build(data.pixels, data.width, data.height, scale);
    if (image.isNull()) {
        *error = "the picture is too large";
        return QByteArray();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib level 4 instead of the default 6 with its filter search: a third of the time for
    // files about a tenth larger.
    writer.setQuality(50);
    if (!writer.write(image)) {
        *error = writer.errorString();
        return QByteArray();
    }
    return bytes;
}

const QVector<double>& csvValues(const ThermalImageData& data, ExportOptions::Unit unit)
{
    switch (unit) {
    case ExportOptions::Unit::Celsius:
        return data.tempsC;
    case ExportOptions::Unit::Fahrenheit:
        return data.tempsF;
    case ExportOptions::Unit::ShotUnit:
        break;
    }
    return data.unitFlag == 0 ? data.tempsC : data.tempsF;
}

QString suffixOf(Kind kind)
{
    switch (kind) {
    case Kind::Csv:
        return "csv";
    case Kind::Png:
        return "png";
    case Kind::Json:
        return "json";
    }
    return QString();
}
}

ShotOutcome exportShot(IImageFile* file, const ShotTask& task, const ExportOptions& options)
{
    ShotOutcome outcome;
    auto fail = [&outcome, &task](const QString& reason) {
        outcome.problems.append({ task.shownPath, reason });
        return outcome;
    };

    QVector<Kind> kinds;
    if (options.csv)
        kinds.append(Kind::Csv);
    if (options.png)
        kinds.append(Kind::Png);
    if (options.json)
        kinds.append(Kind::Json);

    QVector<Pending> pending;
    for (const Kind kind : kinds) {
        const QString path
            = OutputNaming::outputPath(options.outputDir, task.outputName, suffixOf(kind));
        if (path.isEmpty())
            return fail("its name would lead outside the output folder");
        const QFileInfo existing(path);
        if (existing.exists() || existing.isSymLink()) {
            if (!options.force) {
                ++outcome.skipped;
                continue;
            }
            if (existing.isDir())
                return fail(QString("%1 is a folder and cannot be replaced").arg(path));
        }
        pending.append({ kind, path });
    }
    if (pending.isEmpty())
        return outcome;

    if (!file->load())
        return fail(loadFailureReason(task.sourcePath));
    const ThermalImageData& data = *file->data();
    if (!isComplete(data))
        return fail("the decoded shot has no temperatures or colours for its picture size");

    const QString folder = QFileInfo(pending.first().path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QString("cannot create the folder %1").arg(folder));

    // Each worker keeps its CSV buffer from shot to shot instead of allocating half a megabyte
    // afresh every time.
    thread_local QByteArray csvBuffer;
    for (const Pending& out : pending) {
        QByteArray bytes;
        QString error;
        switch (out.kind) {
        case Kind::Csv: {
            const QVector<double>& values = csvValues(data, options.unit);
            TemperatureCsv::build(
                values.constData(), data.width, data.height, options.decimals, &csvBuffer);
            bytes = csvBuffer;
            break;
        }
        case Kind::Png:
            bytes = pngBytes(data, options.scale, &error);
            break;
        case Kind::Json:
            bytes
                = ShotJson::text(ShotJson::build(data, QFileInfo(task.sourcePath), task.fileName));
            break;
        }
        if (error.isEmpty() && !bytes.isEmpty() && writeFile(out.path, bytes, &error))
            ++outcome.written;
        else
            outcome.problems.append(
                { task.shownPath, QString("cannot write %1: %2").arg(out.path, error) });
    }
    return outcome;
}

ShotExporter::ShotExporter(IShotStore* store, const ExportOptions& options)
    : m_store(store)
    , m_options(options)
{
    m_pool.setMaxThreadCount(options.jobs > 0 ? options.jobs : QThread::idealThreadCount());
    // Enough shots per batch that the workers rarely wait for the slowest of a batch, few
    // enough that the decoded records the store keeps (two batches of about 2.8 MB a shot)
    // stay well below a gigabyte on any number of cores.
    m_batchSize = qBound(16, 8 * m_pool.maxThreadCount(), 128);
}

int ShotExporter::threadCount() const
{
    return m_pool.maxThreadCount();
}

ExportCounts ShotExporter::run(const QVector<ShotTask>& tasks)
{
    ExportCounts counts;
    const int total = tasks.size();
    counts.shots = total;

    // Shots of one folder together, so that each batch needs one listing of one folder.
    QVector<QString> folders(total);
    for (int i = 0; i < total; ++i)
        folders[i] = QFileInfo(tasks.at(i).sourcePath).path();
    QVector<int> order(total);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&folders](int a, int b) { return folders.at(a) < folders.at(b); });

    std::atomic<int> done { 0 };
    auto report = [this, &done, total] {
        if (m_progress)
            m_progress(done.load(), total);
    };

    for (int start = 0; start < total;) {
        const QString& folder = folders.at(order.at(start));
        int end = start;
        while (end < total && end - start < m_batchSize && folders.at(order.at(end)) == folder)
            ++end;

        // A fresh listing: only its objects are used until the next one.
        QHash<QString, IImageFile*> byPath;
        if (m_store->setFolder(folder, true)) {
            const QList<IImageFile*> files = m_store->files();
            for (IImageFile* file : files)
                byPath.insert(listedPath(file->fileInfo().absoluteFilePath()), file);
        }

        QVector<ShotOutcome> outcomes(end - start);
        for (int k = start; k < end; ++k) {
            const ShotTask& task = tasks.at(order.at(k));
            ShotOutcome* outcome = &outcomes[k - start];
            IImageFile* file = byPath.value(task.sourcePath);
            if (!file) {
                outcome->problems.append(
                    { task.shownPath, "the file disappeared before it could be read" });
                ++done;
                continue;
            }
            const ExportOptions* options = &m_options;
            m_pool.start([file, &task, outcome, options, &done] {
                *outcome = exportShot(file, task, *options);
                ++done;
            });
        }
        while (!m_pool.waitForDone(100))
            report();
        report();

        for (const ShotOutcome& outcome : qAsConst(outcomes)) {
            counts.written += outcome.written;
            counts.skipped += outcome.skipped;
            if (!outcome.problems.isEmpty())
                ++counts.failed;
            if (m_problem) {
                for (const ExportProblem& problem : outcome.problems)
                    m_problem(problem);
            }
        }
        start = end;
    }
    return counts;
}
