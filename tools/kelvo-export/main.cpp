#include "exportcommand.h"
#include "pdfexport.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // Only reports need fonts and the PDF engine; the other outputs start without them. A batch
    // tool shows no window, so unless told otherwise it draws off screen, display or none.
    std::unique_ptr<QCoreApplication> app;
    if (PdfExport::isAsked(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("kelvo-export");
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    return ExportCommand::run(
        QCoreApplication::arguments(), stdout, stderr, isatty(STDERR_FILENO) != 0);
}
