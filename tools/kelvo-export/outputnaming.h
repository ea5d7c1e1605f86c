#pragma once

#include <QString>

// Where the files of one shot go. A shot's output name is its path below the folder given on
// the command line without its suffix ("DCIM/100/IR_0001"); each kind of output appends its
// own suffix. Names come from the card, so they are checked before anything is written.
namespace OutputNaming {
// The output name of file below root, both absolute; empty when file does not lie below root
// or the name would not be safe.
QString nameBelow(const QString& root, const QString& file);

// True for a relative path of plain components: not empty, not absolute, no "." or ".."
// component and no empty component.
bool isSafe(const QString& name);

// OUTDIR/name.suffix; empty when name is not safe.
QString outputPath(const QString& outputDir, const QString& name, const QString& suffix);
}
