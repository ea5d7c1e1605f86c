#pragma once

#include "exportoptions.h"
#include "exportplan.h"

#include <functional>

class ExportPictures;

// The counts of the summary line.
struct ExportCounts
{
    int shots = 0; // shots looked at
    int written = 0; // files written
    int skipped = 0; // files kept because they exist and --force was not given
    int failed = 0; // shots that could not be exported completely
    int notDone = 0; // shots left when the run was asked to stop
};

// What became of one shot.
struct ShotOutcome
{
    int written = 0;
    int skipped = 0;
    bool interrupted = false; // not begun: the run was asked to stop
    QVector<ExportProblem> problems;
};

// The worker threads a run uses by default: one per processor the process may run on (its
// affinity mask, which taskset, cgroups and containers narrow), not every core of the machine.
int defaultThreadCount();

// Exports shots on worker threads. Each worker reads its shots into buffers of its own that it
// keeps from shot to shot, so memory is bounded by the number of workers, not by the card.
class ShotExporter
{
public:
    using ProgressHandler = std::function<void(int done, int total)>;
    using ProblemHandler = std::function<void(const ExportProblem& problem)>;

    explicit ShotExporter(const ExportOptions& options);

    // The workers a run of count shots uses.
    int threadCount(int count) const;
    // Called on the calling thread, about ten times a second and at the end.
    void setProgressHandler(const ProgressHandler& handler) { m_progress = handler; }
    // Called on the calling thread for every problem, in the order of the tasks.
    void setProblemHandler(const ProblemHandler& handler) { m_problem = handler; }
    // Draws the PNGs; needed for --png.
    void setPictures(const ExportPictures* pictures) { m_pictures = pictures; }

    ExportCounts run(const QVector<ShotTask>& tasks);

private:
    ExportOptions m_options;
    ProgressHandler m_progress;
    ProblemHandler m_problem;
    const ExportPictures* m_pictures = nullptr;
};
