#include "shotexporter.h"

#include "annotationjson.h"
#include "annotationstore.h"
#include "atomicfilewriter.h"
#include "exportpictures.h"
#include "outputfolders.h"
#include "shotjson.h"
#include "shotview.h"
#include "temperaturecsv.h"
#include "temperatureunit.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>

namespace {
enum class Kind {
    Csv,
    Png,
    Json,
};

const char* suffixOf(Kind kind)
{
    switch (kind) {
    case Kind::Csv:
        return "csv";
    case Kind::Png:
        return "png";
    case Kind::Json:
        return "json";
    }
    return "";
}

struct Pending
{
    Kind kind;
    QString path;
};

// Which outputs of a shot are still to be written, decided before any shot is read: outputs
// already there are kept (unless --force), so a second run over a card costs one pass over each
// output folder. A link in an output's place counts as there, even when it leads nowhere, so
// that nothing is written where it points.
class OutputCheck
{
public:
    explicit OutputCheck(const ExportOptions& options)
        : m_options(options)
        , m_outputDir(QDir::cleanPath(options.outputDir))
    {
        if (options.csv)
            m_kinds.append(Kind::Csv);
        if (options.png)
            m_kinds.append(Kind::Png);
        if (options.json)
            m_kinds.append(Kind::Json);
    }

    // The outcome so far (skipped files, or the problem that stops the shot) and the outputs
    // still to write.
    ShotOutcome check(const ShotTask& task, QVector<Pending>* pending)
    {
        ShotOutcome outcome;
        const int slash = task.outputName.lastIndexOf('/');
        const Listing& existing = outputsIn(task.outputName.leftRef(qMax(slash, 0)));
        setToEncodedName(task.outputName.midRef(slash + 1), &m_leaf);
        m_leaf += '.';
        const size_t leafLength = m_leaf.size();
        for (const Kind kind : qAsConst(m_kinds)) {
            m_leaf.resize(leafLength);
            m_leaf += suffixOf(kind);
            const Listed* found = existing.find(m_leaf);
            if (found && !m_options.force) {
                ++outcome.skipped;
                continue;
            }
            const QString path
                = m_outputDir + '/' + task.outputName + '.' + QLatin1String(suffixOf(kind));
            if (found && isFolder(path, found->type)) {
                outcome.problems.append({ task.sourcePath,
                    QString("%1 is a folder and cannot be replaced").arg(path) });
                pending->clear();
                return outcome;
            }
            pending->append({ kind, path });
        }
        return outcome;
    }

private:
    struct Listed
    {
        std::string name; // as the folder lists it; short names need no allocation
        uchar type; // from the listing; DT_UNKNOWN where the file system does not tell
    };

    // A folder's names, sorted for look-up.
    class Listing
    {
    public:
        void read(const QByteArray& path)
        {
            m_names.clear();
            if (DIR* dir = ::opendir(path.constData())) {
                while (const dirent* entry = ::readdir(dir))
                    m_names.push_back({ entry->d_name, entry->d_type });
                ::closedir(dir);
            }
            std::sort(m_names.begin(), m_names.end(),
                [](const Listed& a, const Listed& b) { return a.name < b.name; });
        }

        const Listed* find(const std::string& name) const
        {
            const auto at = std::lower_bound(m_names.begin(), m_names.end(), name,
                [](const Listed& listed, const std::string& n) { return listed.name < n; });
            return at != m_names.end() && at->name == name ? &*at : nullptr;
        }

    private:
        std::vector<Listed> m_names;
    };

    // The name in the file-name encoding; a plain ASCII name is that already.
    static void setToEncodedName(const QStringRef& name, std::string* encoded)
    {
        const QChar* text = name.unicode();
        const int size = name.size();
        encoded->resize(size_t(size));
        for (int i = 0; i < size; ++i) {
            const ushort c = text[i].unicode();
            if (c >= 0x80) {
                *encoded = QFile::encodeName(name.toString()).toStdString();
                return;
            }
            (*encoded)[size_t(i)] = char(c);
        }
    }

    // The names in OUTDIR/folder and their types, listed once while the shots of one folder go
    // by, instead of a look-up per output.
    const Listing& outputsIn(const QStringRef& folder)
    {
        if (m_listed && folder == m_listedFolder)
            return m_listing;
        m_listed = true;
        m_listedFolder = folder.toString();
        const QString path = folder.isEmpty() ? m_outputDir : m_outputDir + '/' + folder;
        m_listing.read(QFile::encodeName(path));
        return m_listing;
    }

    static bool isFolder(const QString& path, uchar type)
    {
        if (type != DT_UNKNOWN)
            return type == DT_DIR;
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    const ExportOptions& m_options;
    const QString m_outputDir;
    QVector<Kind> m_kinds;
    bool m_listed = false;
    QString m_listedFolder;
    Listing m_listing;
    std::string m_leaf; // the output's name in the folder, reused from shot to shot
};

// Everything one worker keeps from shot to shot.
class Worker
{
public:
    Worker(const ExportOptions& options, const ExportPictures* pictures)
        : m_options(options)
        , m_png(options.png && pictures ? pictures->png(options) : nullptr)
    {
    }

    // Reads the shot and writes its pending outputs.
    void exportShot(const ShotTask& task, const QVector<Pending>& pending, ShotOutcome* result)
    {
        ShotOutcome& outcome = *result;
        auto fail = [&outcome, &task](const QString& reason) {
            outcome.problems.append({ task.sourcePath, reason });
        };
        const int slash = task.outputName.lastIndexOf('/');
        const QString folder = task.outputName.left(qMax(slash, 0));

        QString reason;
        if (!m_view.read(QFile::encodeName(task.sourcePath), &reason))
            return fail(reason);

        if (!m_readyFolders.contains(folder)) {
            if (!OutputFolders::makeBelow(m_options.outputDir, folder, &reason))
                return fail(reason);
            m_readyFolders.insert(folder);
        }

        const ShotFacts& facts = m_view.facts();
        ShotParts::levelTemperatures(facts, &m_celsius, &m_fahrenheit);
        for (const Pending& out : qAsConst(pending)) {
            const QByteArray* bytes = nullptr;
            QString error;
            switch (out.kind) {
            case Kind::Csv:
                TemperatureCsv::build(csvTemperatures(facts), m_view.levels(), facts.width,
                    facts.height, m_options.decimals, &m_csv);
                bytes = &m_csv;
                break;
            case Kind::Png:
                if (m_png)
                    bytes = m_png->make(m_view, csvTemperatures(facts), &error);
                else
                    error = "the picture module is not loaded";
                break;
            case Kind::Json: {
                const ShotJson::FileFacts file { task.fileName, m_view.createdMSecs(),
                    m_view.isDated() };
                QJsonObject json
                    = ShotJson::build(facts, m_view.levels(), m_celsius, m_fahrenheit, file);
                // What the user drew on the shot in Kelvo, when anything is kept for it.
                const QJsonObject annotations = AnnotationJson::build(m_view.fileBytes(), facts,
                    m_view.levels(), m_celsius, m_fahrenheit, m_annotationFolder);
                if (!annotations.isEmpty())
                    json.insert("annotations", annotations);
                m_json = ShotJson::text(json);
                bytes = &m_json;
                break;
            }
            }
            if (bytes
                && kelvo::writeFileAtomically(
                    out.path, *bytes, &error, kelvo::FolderSync::ByCaller))
                ++outcome.written;
            else
                outcome.problems.append(
                    { task.sourcePath, QString("cannot write %1: %2").arg(out.path, error) });
        }
    }

    // The folders below OUTDIR ("" for OUTDIR itself) this worker has written into.
    const QSet<QString>& folders() const { return m_readyFolders; }

private:
    const std::array<double, 256>& csvTemperatures(const ShotFacts& facts) const
    {
        switch (m_options.unit) {
        case ExportOptions::Unit::Celsius:
            return m_celsius;
        case ExportOptions::Unit::Fahrenheit:
            return m_fahrenheit;
        case ExportOptions::Unit::ShotUnit:
            break;
        }
        return kelvo::isFahrenheit(facts.unitFlag) ? m_fahrenheit : m_celsius;
    }

    const ExportOptions& m_options;
    const std::unique_ptr<ExportPictures::Png> m_png; // for --png
    ShotView m_view;
    std::array<double, 256> m_celsius {};
    std::array<double, 256> m_fahrenheit {};
    QByteArray m_csv;
    QByteArray m_json;
    const QString m_annotationFolder = AnnotationStore::defaultFolder();
    QSet<QString> m_readyFolders; // below OUTDIR, made and checked by this worker
};

// Makes the names written into the folders below outputDir durable, and those of the folders
// made on the way: each folder and each one above it up to outputDir is synced once. Returns
// the folders that could not be synced, with the reason.
QVector<ExportProblem> syncFolders(const QString& outputDir, const QSet<QString>& below)
{
    QSet<QString> all;
    for (QString folder : below) {
        while (!all.contains(folder)) {
            all.insert(folder);
            folder.truncate(qMax(folder.lastIndexOf('/'), 0));
        }
    }
    QVector<ExportProblem> problems;
    for (const QString& folder : qAsConst(all)) {
        const QString path = folder.isEmpty() ? outputDir : outputDir + '/' + folder;
        QString error;
        if (!kelvo::syncFolder(path, &error))
            problems.append({ path, QString("cannot sync the folder to the disk: %1").arg(error) });
    }
    return problems;
}

// Runs OutputCheck over all tasks. A large card is checked in contiguous parts on up to
// `threads` threads, each with its own listings of the output folders of its part, so that the
// listings (most of a pass whose outputs all exist) are read side by side.
void checkOutputs(const ExportOptions& options, const QVector<ShotTask>& tasks, int threads,
    std::vector<ShotOutcome>* outcomes, std::vector<QVector<Pending>>* pending)
{
    constexpr int leastPerPart = 512; // below that, starting a thread costs more than it saves
    const int total = tasks.size();
    const int parts = qBound(1, qMin(threads, total / leastPerPart), total);
    auto checkPart = [&](int part) {
        OutputCheck check(options);
        const int begin = int(qint64(total) * part / parts);
        const int end = int(qint64(total) * (part + 1) / parts);
        for (int i = begin; i < end; ++i)
            (*outcomes)[size_t(i)] = check.check(tasks.at(i), &(*pending)[size_t(i)]);
    };
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part)
        helpers.emplace_back(checkPart, part);
    checkPart(0);
    for (std::thread& helper : helpers)
        helper.join();
}
}

int defaultThreadCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0)
            return count;
    }
    return qMax(1, QThread::idealThreadCount());
}

ShotExporter::ShotExporter(const ExportOptions& options)
    : m_options(options)
{
}

int ShotExporter::threadCount(int count) const
{
    const int wanted = m_options.jobs > 0 ? m_options.jobs : defaultThreadCount();
    return qBound(1, qMin(wanted, count), 1024);
}

ExportCounts ShotExporter::run(const QVector<ShotTask>& tasks)
{
    ExportCounts counts;
    const int total = tasks.size();
    counts.shots = total;
    if (total == 0)
        return counts;

    // What is already there is sorted out first: a pass over a card whose outputs all exist
    // reads no shot.
    std::vector<ShotOutcome> outcomes(static_cast<size_t>(total));
    std::vector<QVector<Pending>> pending(static_cast<size_t>(total));
    checkOutputs(m_options, tasks, threadCount(total), &outcomes, &pending);
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[size_t(total)]);
    QVector<int> work;
    for (int i = 0; i < total; ++i) {
        const bool toDo = outcomes[size_t(i)].problems.isEmpty() && !pending[size_t(i)].isEmpty();
        finished[size_t(i)].store(!toDo, std::memory_order_relaxed);
        if (toDo)
            work.append(i);
    }

    // Workers take the next shot in order; the outcomes are reported in the order of the tasks
    // as soon as every earlier one is done.
    const int workCount = work.size();
    std::atomic<int> next { 0 };
    std::atomic<int> done { 0 };
    std::mutex mutex;
    std::condition_variable allDone;
    QSet<QString> writtenFolders; // below OUTDIR, guarded by mutex
    auto runWorker = [&] {
        Worker worker(m_options, m_pictures);
        for (int k = next++; k < workCount; k = next++) {
            const size_t i = size_t(work.at(k));
            worker.exportShot(tasks.at(int(i)), pending[i], &outcomes[i]);
            finished[i].store(true, std::memory_order_release);
            if (++done == workCount) {
                std::lock_guard<std::mutex> lock(mutex);
                allDone.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        writtenFolders.unite(worker.folders());
    };
    std::vector<std::thread> threads;
    const int workers = workCount > 0 ? threadCount(workCount) : 0;
    for (int t = 0; t < workers; ++t)
        threads.emplace_back(runWorker);

    int reported = 0;
    auto reportFinished = [&] {
        while (reported < total && finished[size_t(reported)].load(std::memory_order_acquire)) {
            const ShotOutcome& outcome = outcomes[size_t(reported)];
            counts.written += outcome.written;
            counts.skipped += outcome.skipped;
            if (!outcome.problems.isEmpty())
                ++counts.failed;
            if (m_problem) {
                for (const ExportProblem& problem : outcome.problems)
                    m_problem(problem);
            }
            ++reported;
        }
        if (m_progress)
            m_progress(total - workCount + done.load(), total);
    };
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (done.load() < workCount) {
            allDone.wait_for(lock, std::chrono::milliseconds(100));
            lock.unlock();
            reportFinished();
            lock.lock();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    reportFinished();
    // The written files count as written only once their names are durable too: each folder
    // is synced once, after its last rename, instead of once per file.
    const QString outputDir = QDir::cleanPath(m_options.outputDir);
    for (const ExportProblem& problem : syncFolders(outputDir, writtenFolders)) {
        ++counts.failed;
        if (m_problem)
            m_problem(problem);
    }
    return counts;
}
