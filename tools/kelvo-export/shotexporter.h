#pragma once

#include "exportoptions.h"
#include "exportplan.h"

#include <QThreadPool>

#include <functional>

class IImageFile;
class IShotStore;

// The counts of the summary line.
struct ExportCounts
{
    int shots = 0; // shots looked at
    int written = 0; // files written
    int skipped = 0; // files kept because they exist and --force was not given
    int failed = 0; // shots that could not be exported completely
};

// What became of one shot.
struct ShotOutcome
{
    int written = 0;
    int skipped = 0;
    QVector<ExportProblem> problems;
};

// Decodes one shot through its file object and writes the files asked for. Runs on a worker
// thread; the caller makes sure no other thread uses the same file object meanwhile.
ShotOutcome exportShot(IImageFile* file, const ShotTask& task, const ExportOptions& options);

// Exports shots on a pool of worker threads. The store's file objects are not locked and keep
// their decoded record as long as the store keeps them, so the work goes in batches: each
// batch lists one folder afresh on this thread, spreads its shots over the workers (one
// worker per file object) and waits for them before the next listing. The store then only
// holds the records of the latest listings, and memory stays bounded on a large card.
class ShotExporter
{
public:
    using ProgressHandler = std::function<void(int done, int total)>;
    using ProblemHandler = std::function<void(const ExportProblem& problem)>;

    ShotExporter(IShotStore* store, const ExportOptions& options);

    int threadCount() const;
    // Called on this thread, about ten times a second and at the end.
    void setProgressHandler(const ProgressHandler& handler) { m_progress = handler; }
    // Called on this thread for every problem, in the order of the tasks within a batch.
    void setProblemHandler(const ProblemHandler& handler) { m_problem = handler; }

    ExportCounts run(const QVector<ShotTask>& tasks);

private:
    IShotStore* m_store;
    ExportOptions m_options;
    QThreadPool m_pool;
    int m_batchSize;
    ProgressHandler m_progress;
    ProblemHandler m_problem;
};
