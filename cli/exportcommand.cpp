/*
 * Carries one run of the program from its arguments to its exit code. run() parses the command
 * line, obtains the picture module when pictures or reports are asked for, makes the output
 * folder, removes leftovers and plans the shots. The outputs then follow in a fixed order: files
 * per shot, reports, card summary. Their results are gathered in one ExportCounts, from which the
 * closing line and the exit code are taken. The bar and the problem messages share the error
 * stream, so the bar is cleared before other text follows it.
 */
#include "exportcommand.h"

#include "annotationstore.h"
#include "cardsummary.h"
#include "exportoptions.h"
#include "exportpictures.h"
#include "exportplan.h"
#include "outputfolders.h"
#include "picturemodule.h"
#include "progressline.h"
#include "shotexporter.h"
#include "standardoutput.h"
#include "temporaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <functional>

namespace {
const char* const programName = "kelvo-export";

// The flush matters for the progress bar, which ends in no newline and would otherwise stay in the
// stream's buffer.
void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The progress bar owns the current terminal line; anything else printed first clears it. A
// dumb terminal gets carriage returns and blanks only, no escape sequence.
class Progress
{
public:
    Progress(FILE* stream, ProgressLine::Terminal terminal)
        : m_stream(stream)
        , m_terminal(terminal)
    {
        // The elapsed time handed to the bar counts from construction, not from the first show().
        m_clock.start();
    }

    void show(int done, int total)
    {
        // Draws at most every 100 ms: of updates at 0, 40 and 120 ms the second is dropped. The
        // first passes because m_lastShown is not yet valid, and the one with done equal to total
        // passes at any time, so the bar ends full.
        if (m_terminal == ProgressLine::Terminal::None
            || (done < total && m_lastShown.isValid() && m_lastShown.elapsed() < 100))
            return;
        m_lastShown.start();
        const QString line = ProgressLine::text(done, total, m_clock.elapsed() / 1000.0);
        // A shorter line must cover the longer one before it. The escape sequence erases the rest
        // of the line; a dumb terminal gets blanks instead, so a 37-character line after a
        // 40-character one is padded with 3.
        if (m_terminal == ProgressLine::Terminal::Ansi)
            print(m_stream, "\r" + line + "\x1b[K");
        else
            print(m_stream, "\r" + line.leftJustified(m_shownWidth));
        m_shownWidth = int(line.size());
    }

    void clear()
    {
        // Makes clear() free to call at any time: without a bar, as with Terminal::None, it writes
        // nothing.
        if (m_shownWidth == 0)
            return;
        if (m_terminal == ProgressLine::Terminal::Ansi)
            print(m_stream, "\r\x1b[K");
        else
            print(m_stream, "\r" + QString(m_shownWidth, ' ') + "\r");
        m_shownWidth = 0;
    }

private:
    FILE* m_stream;
    ProgressLine::Terminal m_terminal;
    int m_shownWidth = 0; // 0 while no bar is shown
    QElapsedTimer m_clock;
    QElapsedTimer m_lastShown;
};

QString plural(int count, const char* one, const char* many)
{
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// The card summary: one row per shot, written whole or not at all. A shot that fails here
// counts as failed unless the per-shot export has counted it already.
void writeSummary(const ExportOptions& options, const QVector<ShotTask>& tasks,
    ExportCounts* counts, bool perShot, FILE* out,
    const std::function<void(const ExportProblem&)>& problem)
{
    // A link in its place counts as there, dangling or not, as for every other output.
    const QFileInfo existing(options.summaryFile);
    // Standard output cannot already exist, so a summary sent there is never skipped.
    if (!StandardOutput::isNamed(options.summaryFile) && (existing.exists() || existing.isSymLink())
        && !options.force) {
        // Returning before summarizeAll() means no shot is read for a summary that is kept, and no
        // failure is counted for it.
        ++counts->skipped;
        return;
    }
    // This exporter is built only to ask for its thread count, so the summary follows the same
    // rule for workers as the export.
    const int threads = ShotExporter(options).threadCount(int(tasks.size()));
    const QVector<CardSummary::Row> rows
        = CardSummary::summarizeAll(tasks, options, AnnotationStore::defaultFolder(), threads);
    // Rows and tasks are matched by index, which relies on summarizeAll() keeping the task order.
    for (int i = 0; i < rows.size(); ++i) {
        // Told, not counted: the shot itself is summarized.
        if (!rows.at(i).note.isEmpty())
            problem({ tasks.at(i).sourcePath, rows.at(i).note });
        if (rows.at(i).ok)
            continue;
        // With perShot set, an earlier pass has dealt with the failing shot, so it is neither told
        // nor counted again. Its row still goes into the CSV with the reason.
        if (!perShot) {
            // The reason is taken from the last cell, so the status column has to stay the last
            // one.
            problem({ tasks.at(i).sourcePath, rows.at(i).cells.last() });
            ++counts->failed;
        }
    }
    QString error;
    if (!StandardOutput::write(options.summaryFile, CardSummary::csv(rows), out, &error)) {
        problem({ options.summaryFile, QString("cannot write the summary: %1").arg(error) });
        ++counts->failed;
        return;
    }
    ++counts->written;
}
}

namespace ExportCommand {
int run(const QStringList& arguments, FILE* out, FILE* err, ProgressLine::Terminal terminal,
    PictureModule* pictureModule)
{
    const ExportCommandLine::Result command = ExportCommandLine::parse(arguments);
    switch (command.action) {
    case ExportCommandLine::Action::ShowHelp:
        print(out, ExportCommandLine::helpText());
        return exitSuccess;
    case ExportCommandLine::Action::ShowVersion:
        print(out, QString("%1 %2\n").arg(programName, QCoreApplication::applicationVersion()));
        return exitSuccess;
    case ExportCommandLine::Action::UsageError:
        print(err,
            QString("%1: %2\nTry '%1 --help' for more information.\n")
                .arg(programName, command.error));
        return exitUsage;
    case ExportCommandLine::Action::Run:
        break;
    }
    QElapsedTimer clock;
    clock.start();
    ExportOptions options = command.options;
    // Filling the three places in a single arg() call keeps a path such as "a%3b.bmp" from having
    // its own "%3" replaced.
    auto problem = [err](const ExportProblem& p) {
        print(err, QString("%1: %2: %3\n").arg(programName, p.path, p.reason));
    };

    QString error;
    const ExportPictures* pictures = nullptr;
    // Comes before the output folder is made, so a run whose picture module is missing ends with
    // nothing created.
    if (options.png || options.pdf || !options.reportFile.isEmpty()) {
        pictures = pictureModule ? pictureModule->pictures(&error) : nullptr;
        if (!pictures) {
            print(err, QString("%1: %2\n").arg(programName, error));
            return exitSomeFailed;
        }
        auto readColour = [pictures](const QString& text, QRgb* colour) {
            return pictures->readColour(text, colour);
        };
        // parse() could only keep the colour's name, since the names are known to the picture
        // module. A bad one is therefore found here, yet still ends as a usage error.
        if (!ExportCommandLine::readColour(&options, &error, readColour)) {
            print(err,
                QString("%1: %2\nTry '%1 --help' for more information.\n").arg(programName, error));
            return exitUsage;
        }
    }
    // PDF is left out on purpose: writeReports() makes it below, not the exporter. The variable of
    // the same name in ExportCommandLine::parse() includes it.
    const bool perShot = options.csv || options.png || options.json;
    if ((perShot || options.pdf) && !OutputFolders::makeOutputDir(options.outputDir, &error)) {
        print(err,
            QString("%1: %2: cannot create the output folder: %3\n")
                .arg(programName, options.outputDir, error));
        return exitSomeFailed;
    }
    // What a killed run left where this one writes.
    if (perShot || options.pdf)
        kelvo::Temporaries::removeStale(options.outputDir);
    // The summary and the report can lie outside the output folder, so their own folders are
    // looked through as well.
    for (const QString& file : { options.summaryFile, options.reportFile }) {
        if (!file.isEmpty())
            kelvo::Temporaries::removeStale(QFileInfo(file).absolutePath());
    }

    ShotExporter exporter(options);
    // As many threads as the export may use: the folders of a large card are read side by side.
    const ExportPlan plan
        = ExportPlanner::plan(options.inputs, exporter.threadCount(ExportCommandLine::maxJobs));
    if (!options.quiet) {
        for (const QString& note : plan.notes)
            print(err, QString("%1: %2\n").arg(programName, note));
    }
    // Told directly, as no bar is on the screen yet. They are added to the failures after the
    // passes.
    for (const ExportProblem& p : plan.problems)
        problem(p);

    Progress progress(err, options.quiet ? ProgressLine::Terminal::None : terminal);
    exporter.setPictures(pictures);
    exporter.setProgressHandler([&progress](int done, int total) { progress.show(done, total); });
    // The bar is cleared first, or the message would be written onto the end of its line.
    exporter.setProblemHandler([&progress, &problem](const ExportProblem& p) {
        progress.clear();
        problem(p);
    });
    ExportCounts counts;
    if (perShot) {
        counts = exporter.run(plan.tasks);
    } else {
        // No exporter run has counted the shots, so the planned tasks stand for them.
        counts.shots = plan.tasks.size();
    }
    progress.clear();
    // Asks anew at each call, so a signal that arrives during one pass keeps the next from
    // starting.
    const auto stopped = [] { return kelvo::Temporaries::stopSignal() != 0; };
    if (!stopped() && (options.pdf || !options.reportFile.isEmpty())) {
        ExportPictures::ReportRun reports;
        reports.options = &options;
        reports.tasks = &plan.tasks;
        // Tells the report pass that the exporter has been over the same tasks, so a shot that
        // cannot be read need not count twice.
        reports.unreadableCounted = perShot;
        reports.progress = [&progress](int done, int total) { progress.show(done, total); };
        reports.problem = problem;
        reports.passDone = [&progress] { progress.clear(); };
        const ExportCounts more = pictures->writeReports(reports);
        // The reports cover the tasks already counted as shots, so more.shots is not added.
        counts.written += more.written;
        counts.skipped += more.skipped;
        counts.failed += more.failed;
    }
    if (!stopped() && !options.summaryFile.isEmpty()) {
        writeSummary(options, plan.tasks, &counts,
            perShot || options.pdf || !options.reportFile.isEmpty(), out, problem);
    }
    // Shots left out for their names count as shots; paths that are no shots only as failures.
    counts.shots += plan.collidingShots;
    // Added only now because counts is assigned whole from exporter.run(), which would wipe out an
    // earlier sum.
    counts.failed += plan.problems.size();

    const double seconds = clock.elapsed() / 1000.0;
    QString summary
        = QString("%1: %2 written, %3 skipped, %4 failed")
              .arg(plural(counts.shots, "shot", "shots"), plural(counts.written, "file", "files"))
              .arg(counts.skipped)
              .arg(counts.failed);
    if (counts.skipped > 0)
        summary += " (existing files are kept; --force replaces them)";
    if (const int signalNumber = kelvo::Temporaries::stopSignal()) {
        summary += QString(", stopped by %1 with %2 not exported")
                       .arg(signalNumber == SIGINT ? "SIGINT" : "SIGTERM")
                       .arg(counts.notDone);
    }
    summary += QString(" in %1 s").arg(seconds, 0, 'f', 1);
    // A run shorter than a millisecond has 0 seconds, and the test avoids dividing by it. 250
    // shots in 0.5 s give "500 shots/s".
    if (counts.shots > 0 && seconds > 0)
        summary += QString(", %1 shots/s").arg(qRound(counts.shots / seconds));
    // Data on standard output is not mixed with the closing line.
    if (!options.quiet)
        print(options.writesToStandardOutput() ? err : out, summary + "\n");
    // Tested before the failures, so a stopped run gives 130 for SIGINT or 143 for SIGTERM even
    // when shots have failed too.
    if (const int signalNumber = kelvo::Temporaries::stopSignal())
        return 128 + signalNumber; // as the shell tells a run a signal ended
    // A path that is no shot is enough for exitSomeFailed, since the plan's problems are in this
    // count. Skipped files alone still give success.
    return counts.failed > 0 ? exitSomeFailed : exitSuccess;
}
}
