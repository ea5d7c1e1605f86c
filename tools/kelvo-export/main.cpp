#include "exportcommand.h"
#include "memorytuning.h"
#include "shotstoreplugin.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    MemoryTuning::keepFreedBlocksForReuse();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kelvo-export");
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    return ExportCommand::run(QCoreApplication::arguments(), ShotStorePlugin::defaultPath(), stdout,
        stderr, isatty(STDERR_FILENO) != 0);
}
