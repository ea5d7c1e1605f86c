#pragma once

#include "exportoptions.h"
#include "exportplan.h"
#include "pdfshot.h"
#include "reportdetails.h"
#include "shotexporter.h"

#include <QLocale>
#include <QTranslator>

#include <functional>

// The photo reports of kelvo-export: --pdf writes OUTDIR/NAME.pdf for every shot, --report FILE
// one document of all shots in the order of the other outputs. Each shot's report is what Kelvo
// prints for it (see PdfShot). Needs a QGuiApplication (fonts and the PDF engine).
class PdfExport
{
public:
    explicit PdfExport(const ExportOptions& options);
    ~PdfExport();

    // Called on the calling thread, about ten times a second and at the end.
    void setProgressHandler(const ShotExporter::ProgressHandler& handler) { m_progress = handler; }
    // Called on the calling thread for every problem and note, in the order of the tasks.
    void setProblemHandler(const ShotExporter::ProblemHandler& handler) { m_problem = handler; }
    // Shots that do not decode are counted as failed (and told) only when told to, so that a
    // run with other per-shot outputs, which counts them already, does not count them twice.
    void setCountUnreadable(bool count) { m_countUnreadable = count; }

    // --pdf: one file per shot, made on worker threads.
    ExportCounts writeEach(const QVector<ShotTask>& tasks);
    // --report: the shots are made ready on worker threads and drawn into one document here.
    ExportCounts writeReport(const QVector<ShotTask>& tasks);

private:
    struct Done;
    // Runs work(i) for every task on the worker threads, reporting progress meanwhile.
    void runParallel(int count, const std::function<void(int)>& work);
    void tell(const ExportProblem& problem) const;
    // The report input of one shot in the reports' language.
    PdfShot::Made make(const QString& path, bool pictureWhenDrawn) const;

    ExportOptions m_options;
    QString m_language;
    QLocale m_locale;
    ReportDetails m_details;
    QTranslator m_translator;
    ShotExporter::ProgressHandler m_progress;
    ShotExporter::ProblemHandler m_problem;
    bool m_countUnreadable = true;
};
