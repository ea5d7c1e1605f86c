/*
 * Makes PDF reports from shots, either one file for each shot or one document for them all. Both
 * ways run the shots through the same worker loop, where each task fills only its own slot of a
 * result vector. Once the workers are done, the calling thread goes through the slots in task
 * order, tells the notes and problems and adds up the counts. This keeps the handlers off the
 * workers and the messages in a steady order, whichever shot finishes first.
 */
#include "pdfexport.h"

#include "annotationstore.h"
#include "atomicfilewriter.h"
#include "languagecode.h"
#include "outputfolders.h"
#include "parallelfor.h"
#include "pdfshot.h"
#include "photoreport.h"
#include "reportfonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>

#include <sys/stat.h>

namespace {

// The unit as PdfShot::make takes it; -1 leaves the shot in its own unit.
int unitOf(const ExportOptions& options)
{
    switch (options.unit) {
    case ExportOptions::Unit::Celsius:
        return 0;
    case ExportOptions::Unit::Fahrenheit:
        return 1;
    case ExportOptions::Unit::ShotUnit:
        break;
    }
    return -1;
}

// The reports' language: the one asked for, else the one chosen in Kelvo, else English.
QString languageOf(const ExportOptions& options)
{
    if (!options.language.isEmpty())
        return options.language;
    return LanguageCode::english();
}

// Whether anything, a link included (even one that leads nowhere), is at path; a folder is
// told apart, since it cannot be replaced.
enum class AtPath {
    Nothing,
    File,
    Folder,
};

// lstat does not follow links, so a link to a folder counts as File. Every failure of lstat reads
// as Nothing, not only a missing name.
AtPath whatIsAt(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return AtPath::Nothing;
    return S_ISDIR(st.st_mode) ? AtPath::Folder : AtPath::File;
}

// What became of one shot's PDF.
struct Outcome
{
    bool written = false;
    bool skipped = false;
    // Set together with a problem that gives the reason; writeEach may pass over both when
    // unreadable shots are counted elsewhere.
    bool unreadable = false;
    QVector<ExportProblem> problems; // failures
    QVector<ExportProblem> notes; // told, not failures
};

} // namespace

// Members are initialised in the order the class declares them, so m_language must stay declared
// before m_locale, which is made from it. Details given in the options take the place of the
// stored ones, which are then not loaded.
PdfExport::PdfExport(const ExportOptions& options)
    : m_options(options)
    , m_language(languageOf(options))
    , m_locale(LanguageCode::locale(m_language))
    , m_details(
          options.details ? *options.details : ReportDetails::load(ReportDetails::defaultPath()))
{
    // The report's German texts are the window's, beside the program.
    if (LanguageCode::isGerman(m_language)
        && m_translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/GER.qm")))
        QCoreApplication::installTranslator(&m_translator);
}

PdfExport::~PdfExport()
{
    // Does nothing when the constructor installed no translator.
    QCoreApplication::removeTranslator(&m_translator);
}

PdfShot::Made PdfExport::make(const QString& path, bool pictureWhenDrawn) const
{
    PdfShot::Made made = PdfShot::make(path, unitOf(m_options), AnnotationStore::defaultFolder(),
        m_locale, pictureWhenDrawn, m_details.ambient);
    made.input.language = m_language;
    return made;
}

void PdfExport::tell(const ExportProblem& problem) const
{
    if (m_problem)
        m_problem(problem);
}

// Returns once the work is finished, so callers may hand in lambdas that refer to their own locals
// and read the results straight afterwards.
void PdfExport::runParallel(int count, const std::function<void(int)>& work)
{
    // The fonts' substitutes are set up once, before any worker draws. The application's
    // default font is made here too: Qt would make it for the first worker that asks, under a
    // lock of its own that ThreadSanitizer cannot see, so that every check of the workers
    // reported a race there.
    ReportFonts::ensureSubstitutes();
    QGuiApplication::font();
    // A jobs value of 0 or less means the default count. The cap holds for both: 5000 jobs asked
    // for become 1024.
    const int wanted = m_options.jobs > 0 ? m_options.jobs : defaultThreadCount();
    // Atomic because workers raise it while the progress callback reads it.
    std::atomic<int> done { 0 };
    kelvo::parallelFor(
        count, qMin(wanted, 1024),
        [&](int i, int) {
            work(i);
            ++done;
        },
        std::chrono::milliseconds(100),
        [&] {
            if (m_progress)
                m_progress(done, count);
        });
    // The timed calls can miss the last tasks, so the handler gets the full count once more at the
    // end.
    if (m_progress)
        m_progress(count, count);
}

ExportCounts PdfExport::writeEach(const QVector<ShotTask>& tasks)
{
    ExportCounts counts;
    counts.shots = tasks.size();
    const QString outputDir = QDir::cleanPath(m_options.outputDir);
    QVector<Outcome> outcomes(tasks.size());
    // Taken once before the workers start: data() makes the vector's storage unshared here, and
    // the workers then write to separate elements without touching the vector itself.
    Outcome* const results = outcomes.data();

    runParallel(tasks.size(), [&](int i) {
        const ShotTask& task = tasks.at(i);
        Outcome& outcome = results[i];
        const QString path = outputDir + '/' + task.outputName + QStringLiteral(".pdf");
        // Looked at before the shot is read, so that a skipped shot costs next to nothing. The
        // folder case comes first because force cannot help there either.
        const AtPath there = whatIsAt(path);
        if (there == AtPath::Folder) {
            outcome.problems.append(
                { task.sourcePath, QString("%1 is a folder and cannot be replaced").arg(path) });
            return;
        }
        if (there == AtPath::File && !m_options.force) {
            outcome.skipped = true;
            return;
        }
        // The shot is read before any folder is made, so an unreadable one leaves no empty folder
        // behind.
        const PdfShot::Made made = make(task.sourcePath, false);
        for (const QString& note : made.notes)
            outcome.notes.append({ task.sourcePath, note });
        if (!made.ok) {
            outcome.unreadable = true;
            outcome.problems.append({ task.sourcePath, made.reason });
            return;
        }
        QString error;
        // "DCIM/100/IR_0001" needs "DCIM/100" made below the output folder; a name without a slash
        // gives -1 and goes straight into it.
        const int slash = task.outputName.lastIndexOf('/');
        if (slash > 0
            && !OutputFolders::makeBelow(outputDir, task.outputName.left(slash), &error)) {
            outcome.problems.append({ task.sourcePath, error });
            return;
        }
        QString missing;
        const QByteArray document = PhotoReport::render(
            { made.input }, m_details, PhotoReport::Format::Pdf, &error, &missing);
        // An empty document means that rendering failed; the write is then not tried, and error
        // keeps what render put there.
        if (document.isEmpty() || !kelvo::writeFileAtomically(path, document, &error)) {
            outcome.problems.append(
                { task.sourcePath, QString("cannot write %1: %2").arg(path, error) });
            return;
        }
        if (!missing.isEmpty())
            outcome.notes.append({ path, PhotoReport::missingFontText(missing) });
        outcome.written = true;
    });

    for (const Outcome& outcome : qAsConst(outcomes)) {
        for (const ExportProblem& note : outcome.notes)
            tell(note);
        if (outcome.written)
            ++counts.written;
        if (outcome.skipped)
            ++counts.skipped;
        // An unreadable shot that is counted elsewhere is dropped here without a word, though its
        // notes were told above. A shot adds at most one to failed, however many problems it has.
        if (outcome.problems.isEmpty() || (outcome.unreadable && !m_countUnreadable))
            continue;
        for (const ExportProblem& problem : outcome.problems)
            tell(problem);
        ++counts.failed;
    }
    return counts;
}

ExportCounts PdfExport::writeReport(const QVector<ShotTask>& tasks)
{
    ExportCounts counts;
    counts.shots = tasks.size();
    const QString file = m_options.reportFile;
    // Without force a folder at this path counts as skipped like a file does; only with force does
    // the next check report it as a failure.
    if (whatIsAt(file) != AtPath::Nothing && !m_options.force) {
        ++counts.skipped;
        return counts;
    }
    if (whatIsAt(file) == AtPath::Folder) {
        tell({ file, QStringLiteral("is a folder and cannot be replaced") });
        ++counts.failed;
        return counts;
    }

    QVector<PdfShot::Made> made(tasks.size());
    PdfShot::Made* const results = made.data();
    // Passing true puts off making the pictures, so that the enlarged pictures of all shots are
    // not held at once.
    runParallel(tasks.size(), [&](int i) { results[i] = make(tasks.at(i).sourcePath, true); });

    QVector<ReportInput> shots;
    for (int i = 0; i < made.size(); ++i) {
        for (const QString& note : made.at(i).notes)
            tell({ tasks.at(i).sourcePath, note });
        if (made.at(i).ok) {
            shots.append(made.at(i).input);
        } else if (m_countUnreadable) {
            tell({ tasks.at(i).sourcePath, made.at(i).reason + " (left out of the report)" });
            ++counts.failed;
        }
    }
    // The inputs that are needed are in shots by now; the rest is let go before the document is
    // drawn.
    made.clear();
    // Also reached with no tasks at all. The missing report is a failure of its own: three
    // unreadable shots that are counted here give failed = 4.
    if (shots.isEmpty()) {
        tell({ file, QStringLiteral("no shot to report; the report is not written") });
        ++counts.failed;
        return counts;
    }
    PhotoReport report;
    report.setDetails(m_details);
    if (!report.write(file, shots)) {
        tell({ file, "cannot write the report: " + report.errorString() });
        ++counts.failed;
        return counts;
    }
    if (!report.missingCharacters().isEmpty())
        tell({ file, PhotoReport::missingFontText(report.missingCharacters()) });
    ++counts.written;
    return counts;
}
