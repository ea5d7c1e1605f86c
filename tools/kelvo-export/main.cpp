#include "exportcommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kelvo-export");
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    return ExportCommand::run(
        QCoreApplication::arguments(), stdout, stderr, isatty(STDERR_FILENO) != 0);
}
