#pragma once

#include <QString>

// The folders the outputs go into. OUTDIR is the user's choice and may be reached through
// links; below it nothing is written through a link, so no output lands outside OUTDIR.
namespace OutputFolders {
// Creates OUTDIR and its missing parents, and syncs the folders that hold the ones it made.
// False with the system's reason.
bool makeOutputDir(const QString& outputDir, QString* error);

// Makes sure the folder below (relative, "DCIM/100") exists inside outputDir as a real folder:
// each missing component is created, and a component that is a link or not a folder is
// refused. False with the reason ("OUTDIR/DCIM is a link; nothing is written through it", or
// the system's own).
bool makeBelow(const QString& outputDir, const QString& below, QString* error);
}
