#include "shotexporter.h"

#include "annotationjson.h"
#include "annotationstore.h"
#include "atomicfilewriter.h"
#include "exportpictures.h"
#include "outputfolders.h"
#include "parallelfor.h"
#include "shotjson.h"
#include "shottemperatures.h"
#include "shotview.h"
#include "temperaturecsv.h"
#include "temperatureunit.h"
#include "temporaries.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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

// The output folders of a run, each with the number of shots still to be exported into it or
// below it. Each folder is synced once, by the worker that finishes the last of these shots,
// while the others go on: its new names (files and folders) are then all there, and made
// durable without a serial pass at the end. Folders are added before the workers start.
class FolderSyncs
{
public:
    explicit FolderSyncs(const QString& outputDir)
        : m_outputDir(outputDir)
    {
    }

    // Counts a shot to be exported into folder (below OUTDIR, "" for OUTDIR itself) and the
    // folders above it; returns the folder's number.
    int add(const QString& folder)
    {
        const int node = nodeOf(folder);
        for (int n = node; n >= 0; n = m_folders[size_t(n)].parent)
            m_folders[size_t(n)].remaining.fetch_add(1, std::memory_order_relaxed);
        return node;
    }

    // The folder exists now (made or found by a worker): it and those above need syncing.
    void made(int node)
    {
        for (int n = node; n >= 0 && !m_folders[size_t(n)].made.load(std::memory_order_relaxed);
             n = m_folders[size_t(n)].parent)
            m_folders[size_t(n)].made.store(true, std::memory_order_relaxed);
    }

    // A shot of the folder is done: syncs every folder whose last shot it was.
    void done(int node)
    {
        for (int n = node; n >= 0; n = m_folders[size_t(n)].parent) {
            Folder& folder = m_folders[size_t(n)];
            if (folder.remaining.fetch_sub(1, std::memory_order_acq_rel) != 1
                || !folder.made.load(std::memory_order_relaxed))
                continue;
            QString error;
            if (!kelvo::syncFolder(folder.path, &error)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_problems.append(
                    { folder.path, QString("cannot sync the folder to the disk: %1").arg(error) });
            }
        }
    }

    // The folders that could not be synced, with the reason; once the workers are done.
    const QVector<ExportProblem>& problems() const { return m_problems; }

private:
    struct Folder
    {
        QString path;
        int parent = -1; // -1 for OUTDIR
        std::atomic<int> remaining { 0 };
        std::atomic<bool> made { false };
    };

    int nodeOf(const QString& folder)
    {
        const auto found = m_index.constFind(folder);
        if (found != m_index.constEnd())
            return *found;
        const int parent
            = folder.isEmpty() ? -1 : nodeOf(folder.left(qMax(folder.lastIndexOf('/'), 0)));
        m_folders.emplace_back();
        m_folders.back().path = folder.isEmpty() ? m_outputDir : m_outputDir + '/' + folder;
        m_folders.back().parent = parent;
        const int node = int(m_folders.size()) - 1;
        m_index.insert(folder, node);
        return node;
    }

    const QString m_outputDir;
    std::deque<Folder> m_folders; // stays in place as it grows
    QHash<QString, int> m_index;
    std::mutex m_mutex;
    QVector<ExportProblem> m_problems; // guarded by m_mutex
};

// The folder of an output name below OUTDIR, "" for OUTDIR itself.
QString folderOf(const ShotTask& task)
{
    return task.outputName.left(qMax(task.outputName.lastIndexOf('/'), 0));
}

// Everything one worker keeps from shot to shot.
class Worker
{
public:
    Worker(const ExportOptions& options, const ExportPictures* pictures, FolderSyncs* syncs,
        const AnnotationStore& kept)
        : m_options(options)
        , m_png(options.png && pictures ? pictures->png(options) : nullptr)
        , m_kept(kept)
        , m_syncs(syncs)
    {
    }

    // Reads the shot and writes its pending outputs into the folder numbered folderNode.
    void exportShot(
        const ShotTask& task, const QVector<Pending>& pending, int folderNode, ShotOutcome* result)
    {
        ShotOutcome& outcome = *result;
        auto fail = [&outcome, &task](const QString& reason) {
            outcome.problems.append({ task.sourcePath, reason });
        };
        QString reason;
        if (!m_view.read(QFile::encodeName(task.sourcePath), &reason))
            return fail(reason);

        if (!m_readyFolders.contains(folderNode)) {
            if (!OutputFolders::makeBelow(m_options.outputDir, folderOf(task), &reason))
                return fail(reason);
            m_readyFolders.insert(folderNode);
            m_syncs->made(folderNode);
            // What a killed run left where this one writes.
            kelvo::Temporaries::removeStale(QDir(m_options.outputDir).filePath(folderOf(task)));
        }

        const ShotFacts& facts = m_view.facts();
        // What Kelvo keeps for the shot: its surface counts for every output, its shapes for
        // the JSON. Looked for only when it can matter.
        const bool needsKept = !(m_options.emissivity && m_options.reflectedCelsius)
            || std::any_of(pending.cbegin(), pending.cend(),
                [](const Pending& out) { return out.kind == Kind::Json; });
        const AnnotationStore::Loaded kept
            = needsKept ? m_kept.loadForShot(m_view.fileBytes()) : AnnotationStore::Loaded();
        const bool keptOk = kept.status == AnnotationStore::Loaded::Ok;
        const kelvo::Surface camera = cameraSurface(m_options, facts);
        const kelvo::Surface surface
            = exportSurface(m_options, facts, keptOk ? kept.annotations.surface : std::nullopt);
        if (!m_temperatures.read(facts, camera, surface, &reason))
            return fail(reason);
        const std::array<double, 256>& celsius = m_temperatures.celsius();
        const std::array<double, 256>& fahrenheit = m_temperatures.fahrenheit();
        for (const Pending& out : qAsConst(pending)) {
            const QByteArray* bytes = nullptr;
            QString error;
            switch (out.kind) {
            case Kind::Csv:
                TemperatureCsv::build(csvTemperatures(facts), m_view.levels(), facts.width,
                    facts.height, m_options.decimals, &m_csv, m_temperatures.missing());
                bytes = &m_csv;
                break;
            case Kind::Png:
                if (m_png)
                    bytes = m_png->make(
                        m_view, csvTemperatures(facts), m_temperatures.missing(), &error);
                else
                    error = "the picture module is not loaded";
                break;
            case Kind::Json: {
                const ShotJson::FileFacts file { task.fileName, m_view.createdMSecs(),
                    m_view.isDated() };
                // A reading asked for records its values, and so does its count of pixels
                // without a temperature.
                const bool recordSurface = m_options.asksForSurface()
                    || (keptOk && kept.annotations.surface) || m_temperatures.isCorrected();
                QJsonObject json = ShotJson::build(facts, m_view.levels(), celsius, fahrenheit,
                    file, recordSurface ? &m_temperatures.missing() : nullptr);
                if (recordSurface)
                    json.insert("correction", ShotJson::correction(camera, surface));
                // What the user drew on the shot in Kelvo, when anything is kept for it.
                if (keptOk) {
                    std::array<double, 256> storedCelsius;
                    std::array<double, 256> storedFahrenheit;
                    ShotParts::levelTemperatures(facts, &storedCelsius, &storedFahrenheit);
                    json.insert("annotations",
                        AnnotationJson::build(kept.annotations, facts, m_view.levels(),
                            storedCelsius, storedFahrenheit, camera, surface));
                } else if (kept.status == AnnotationStore::Loaded::Damaged) {
                    // A kept file that cannot be read is named, so that its shapes are not
                    // taken for none.
                    json.insert("annotations",
                        QJsonObject { { "error",
                            m_kept.damagedNote(
                                AnnotationStore::keyOf(m_view.fileBytes()), kept.reason) } });
                }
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

private:
    const std::array<double, 256>& csvTemperatures(const ShotFacts& facts) const
    {
        switch (m_options.unit) {
        case ExportOptions::Unit::Celsius:
            return m_temperatures.celsius();
        case ExportOptions::Unit::Fahrenheit:
            return m_temperatures.fahrenheit();
        case ExportOptions::Unit::ShotUnit:
            break;
        }
        return m_temperatures.inUnit(kelvo::isFahrenheit(facts.unitFlag));
    }

    const ExportOptions& m_options;
    const std::unique_ptr<ExportPictures::Png> m_png; // for --png
    ShotView m_view;
    ShotTemperatures m_temperatures;
    QByteArray m_csv;
    QByteArray m_json;
    const AnnotationStore& m_kept;
    FolderSyncs* const m_syncs;
    QSet<int> m_readyFolders; // made and checked by this worker
};

// Runs OutputCheck over one of parts contiguous parts of the tasks, with listings of the output
// folders of its own, so that the listings (most of a pass whose outputs all exist) are read
// side by side.
void checkPart(const ExportOptions& options, const QVector<ShotTask>& tasks, int part, int parts,
    std::vector<ShotOutcome>* outcomes, std::vector<QVector<Pending>>* pending)
{
    OutputCheck check(options);
    const int total = tasks.size();
    const int begin = int(qint64(total) * part / parts);
    const int end = int(qint64(total) * (part + 1) / parts);
    for (int i = begin; i < end; ++i)
        (*outcomes)[size_t(i)] = check.check(tasks.at(i), &(*pending)[size_t(i)]);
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

    // The workers first sort out what is already there, in parts side by side: a pass over a
    // card whose outputs all exist reads no shot. Then they take the shots still to export in
    // order, one at a time; the outcomes are reported here in the order of the tasks as soon as
    // every earlier one is done.
    constexpr int leastPerPart = 64; // fewer tasks cost less to check than another listing
    const int threads = threadCount(total);
    const int parts = qBound(1, qMin(threads, total / leastPerPart), threads);
    std::vector<ShotOutcome> outcomes(static_cast<size_t>(total));
    std::vector<QVector<Pending>> pending(static_cast<size_t>(total));
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[size_t(total)]);
    QVector<int> work; // the tasks with outputs to write
    std::vector<int> folders; // the folder number of each task of work
    FolderSyncs syncs(QDir::cleanPath(m_options.outputDir));

    kelvo::parallelFor(parts, parts,
        [&](int part) { checkPart(m_options, tasks, part, parts, &outcomes, &pending); });
    for (int i = 0; i < total; ++i) {
        const bool toDo = outcomes[size_t(i)].problems.isEmpty() && !pending[size_t(i)].isEmpty();
        finished[size_t(i)].store(!toDo, std::memory_order_relaxed);
        if (toDo) {
            work.append(i);
            folders.push_back(syncs.add(folderOf(tasks.at(i))));
        }
    }
    const int workCount = work.size();

    std::atomic<int> done { 0 };
    int reported = 0;
    auto reportFinished = [&] {
        while (reported < total && finished[size_t(reported)].load(std::memory_order_acquire)) {
            const ShotOutcome& outcome = outcomes[size_t(reported)];
            counts.written += outcome.written;
            counts.skipped += outcome.skipped;
            counts.notDone += outcome.interrupted ? 1 : 0;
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
    // One reader and writer per thread, made with the first shot it takes.
    std::vector<std::unique_ptr<Worker>> workers(static_cast<size_t>(threads));
    const AnnotationStore kept(AnnotationStore::defaultFolder());
    kelvo::parallelFor(
        workCount, threads,
        [&](int k, int thread) {
            const size_t i = size_t(work.at(k));
            // Asked to stop: the shots not begun are left, the ones begun are finished.
            if (kelvo::Temporaries::stopSignal() != 0) {
                syncs.done(folders[size_t(k)]);
                outcomes[i].interrupted = true;
                finished[i].store(true, std::memory_order_release);
                return;
            }
            std::unique_ptr<Worker>& worker = workers[size_t(thread)];
            if (!worker)
                worker = std::make_unique<Worker>(m_options, m_pictures, &syncs, kept);
            worker->exportShot(tasks.at(int(i)), pending[i], folders[size_t(k)], &outcomes[i]);
            syncs.done(folders[size_t(k)]);
            finished[i].store(true, std::memory_order_release);
            ++done;
        },
        std::chrono::milliseconds(100), reportFinished);
    reportFinished();
    // The written files count as written only once their names are durable too: each folder
    // was synced by the worker that finished its last shot.
    for (const ExportProblem& problem : syncs.problems()) {
        ++counts.failed;
        if (m_problem)
            m_problem(problem);
    }
    return counts;
}
