#pragma once

#include "exportoptions.h"
#include "exportplan.h"
#include "shotexporter.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <bitset>
#include <functional>
#include <memory>

class QCoreApplication;
class ShotView;

// What kelvo-export draws with Qt Gui: PNG pictures, PDF reports, colour names, and the GUI
// application object that reports need. It lives in a module of its own (see PictureModule),
// loaded only by runs that write pictures or reports, so that CSV, JSON, the summary and a
// pass that skips everything start without Qt Gui and what it loads.
//
// Program and module come from one build: C++ objects cross between them, and the module
// refuses a program whose build() differs.
class ExportPictures
{
public:
    // The program's version and the revision of this interface, compared by the module's entry.
    static const char* build();
    // The module's entry point: takes the program's build() and gives the module's pictures, or
    // null when they were built for another program.
    using Entry = const ExportPictures* (*)(const char* build);
    static constexpr const char* entryName = "kelvoExportPictures";

    // One worker's PNG writer, keeping its buffers from shot to shot.
    class Png
    {
    public:
        virtual ~Png() = default;
        // The PNG of the shot in view. temperatures: each level's in the unit of the options
        // (for --isotherm), where noTemperature does not mark it as having none. Null with the
        // reason when the picture cannot be made; the bytes stay until the next call.
        virtual const QByteArray* make(const ShotView& view,
            const std::array<double, 256>& temperatures, const std::bitset<256>& noTemperature,
            QString* error)
            = 0;
    };

    // The reports of one run (--pdf, --report), after the per-shot outputs.
    struct ReportRun
    {
        const ExportOptions* options = nullptr;
        const QVector<ShotTask>* tasks = nullptr;
        // Whether the run's other outputs have counted and told the shots that do not decode.
        bool unreadableCounted = false;
        ShotExporter::ProgressHandler progress;
        ShotExporter::ProblemHandler problem;
        std::function<void()> passDone; // after each pass (the progress bar is cleared)
    };

    // The application object of a run that writes reports (fonts and the PDF engine need a
    // QGuiApplication); off screen unless QT_QPA_PLATFORM says otherwise.
    virtual QCoreApplication* makeApplication(int& argc, char** argv) const = 0;
    // #RRGGBB or a colour name; false when the text is none.
    virtual bool readColour(const QString& text, QRgb* colour) const = 0;
    virtual std::unique_ptr<Png> png(const ExportOptions& options) const = 0;
    virtual ExportCounts writeReports(const ReportRun& run) const = 0;

protected:
    ~ExportPictures() = default;
};
