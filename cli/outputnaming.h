#pragma once

#include <QString>

// Where the files of one shot go. A shot's output name is its path below the folder given on
// the command line without its suffix ("DCIM/100/IR_0001"); each kind of output appends its
// own suffix. Names come from the card, so they are checked before anything is written.
namespace OutputNaming {
// The output name of a shot's path below its folder ("DCIM/100/IR_0001.bmp"): the path without
// the suffix of its last component; empty when the name would not be safe.
QString nameOf(const QString& below);
// The same without the check, for names known to be plain.
QString withoutSuffix(const QString& below);

// True for a relative path of plain components: not empty, not absolute, no "." or ".."
// component and no empty component.
bool isSafe(const QString& name);
}
