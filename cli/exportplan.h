#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Something that went wrong with one input, told to the user as "path: reason".
struct ExportProblem
{
    QString path;
    QString reason;
};

// One shot to export.
struct ShotTask
{
    QString sourcePath; // as given on the command line, plus the path below it
    QString fileName; // path below the given folder, with suffix ("DCIM/100/IR_0001.bmp")
    QString outputName; // output name below OUTDIR without suffix ("DCIM/100/IR_0001")
};

struct ExportPlan
{
    QVector<ShotTask> tasks;
    QVector<ExportProblem> problems; // inputs that fail before any decoding
    QStringList notes; // worth telling, but no failure (an empty folder)
    int collidingShots = 0; // shots left out because another shot has their output name
};

// Turns the command line's paths into the list of shots: a folder with all its sub-folders,
// in the order a listing gives them, a file by itself. One walk over the folders and one
// look-up per entry the listing does not already type; no file is opened. A folder that cannot
// be read, an entry named like a shot that is not a regular file and a name that does not
// decode are problems, so that every shot on the card is accounted for. Folders are read on up
// to `threads` threads; the plan is the same for any number.
namespace ExportPlanner {
ExportPlan plan(const QStringList& inputs, int threads = 1);
}
