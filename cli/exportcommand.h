#pragma once

#include "progressline.h"

#include <QStringList>

#include <cstdio>

class PictureModule;

// The whole of kelvo-export: reads the command line, plans and runs the export and reports. Returns
// the exit code: 0 all exported, 1 some failed, 2 usage error.
namespace ExportCommand {
constexpr int exitSuccess = 0;
constexpr int exitSomeFailed = 1;
constexpr int exitUsage = 2;

// out takes the closing line (or the data written to "-"), err the problems and, on a terminal,
// the progress bar.
// pictureModule draws PNGs and reports; loaded only when the command line asks for them, and
// a run that asks for them without it fails with the reason.
int run(const QStringList& arguments, FILE* out, FILE* err, ProgressLine::Terminal terminal,
    PictureModule* pictureModule);
}
