#include "exportcommand.h"
#include "exportoptions.h"
#include "exportpictures.h"
#include "picturemodule.h"
#include "runtimefolder.h"
#include "temporaries.h"

#include <QCalendar>
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // Shot dates are turned into local time on every worker. With TZ unset, glibc reads the
    // system's zone again for each conversion (Qt calls tzset() before each), under one lock for
    // the whole process; naming the same zone makes it read once, before the workers start.
    // ":/etc/localtime" is what an unset TZ stands for, to glibc and to Qt.
    // Ctrl+C or a kill ends the run between files, with its summary and no file half-written.
    kelvo::Temporaries::installStopHandlers();
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Qt 5.15 makes its Gregorian calendar on first use, and threads that first use it at the
    // same time can get one that is being destroyed ("pure virtual method called"). Dates are
    // written on the workers, so the calendar is made here, before any of them starts.
    QCalendar();
    // Only pictures and reports need Qt Gui; it comes with the picture module, loaded when they
    // are asked for. Reports also need the GUI application object, so for them the module is
    // loaded before it is made; if it cannot be, the run says why once the command line is read.
    PictureModule pictureModule(PictureModule::programFolder(argv[0]));
    const ExportPictures* pictures
        = ExportCommandLine::asksForReports(argc, argv) ? pictureModule.pictures(nullptr) : nullptr;
    // Qt Gui's application wants a runtime folder, which su, cron and ssh may leave unset.
    if (pictures)
        RuntimeFolder::ensure(RuntimeFolder::userCacheFolder());
    const std::unique_ptr<QCoreApplication> app(
        pictures ? pictures->makeApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName("kelvo-export");
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    return ExportCommand::run(QCoreApplication::arguments(), stdout, stderr,
        ProgressLine::terminalOf(isatty(STDERR_FILENO) != 0, qgetenv("TERM")), &pictureModule);
}
