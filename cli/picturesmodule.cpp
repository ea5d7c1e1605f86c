// The entry point of kelvo-export's picture module, kelvo-export-pictures.so.
#include "exportpictures.h"
#include "pdfexport.h"
#include "pngpicture.h"

#include <QColor>
#include <QGuiApplication>

#include <cstring>

namespace {
void add(ExportCounts* total, const ExportCounts& more)
{
    total->written += more.written;
    total->skipped += more.skipped;
    total->failed += more.failed;
}

class Pictures final : public ExportPictures
{
public:
    QCoreApplication* makeApplication(int& argc, char** argv) const override
    {
        // A batch tool shows no window, so unless told otherwise it draws off screen, with a
        // display or without.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }

    bool readColour(const QString& text, QRgb* colour) const override
    {
        const QColor read(text);
        if (!read.isValid())
            return false;
        *colour = read.rgb();
        return true;
    }

    std::unique_ptr<Png> png(const ExportOptions& options) const override
    {
        return std::make_unique<PngPicture>(options);
    }

    ExportCounts writeReports(const ReportRun& run) const override
    {
        const ExportOptions& options = *run.options;
        PdfExport reports(options);
        reports.setProgressHandler(run.progress);
        reports.setProblemHandler(run.problem);
        // A shot that does not decode is counted once, by the first pass that meets it.
        reports.setCountUnreadable(!run.unreadableCounted);
        ExportCounts counts;
        if (options.pdf) {
            add(&counts, reports.writeEach(*run.tasks));
            if (run.passDone)
                run.passDone();
        }
        reports.setCountUnreadable(!run.unreadableCounted && !options.pdf);
        if (!options.reportFile.isEmpty()) {
            add(&counts, reports.writeReport(*run.tasks));
            if (run.passDone)
                run.passDone();
        }
        return counts;
    }
};
}

extern "C" Q_DECL_EXPORT const ExportPictures* kelvoExportPictures(const char* build)
{
    static const Pictures pictures;
    return std::strcmp(build, ExportPictures::build()) == 0 ? &pictures : nullptr;
}
