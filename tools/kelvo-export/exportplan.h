#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class IShotStore;

// Something that went wrong with one input, told to the user as "path: reason".
struct ExportProblem
{
    QString path;
    QString reason;
};

// One shot to export.
struct ShotTask
{
    QString sourcePath; // absolute, cleaned, as the shot store lists it
    QString shownPath; // for messages: the PATH given on the command line and the rest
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

// Turns the command line's paths into the list of shots, reading the card through the shot
// store the way Kelvo does: a folder with its sub-folders, a single file by listing its folder.
// Only paths are kept: the store's objects of one listing may be released by a later one.
class ExportPlanner
{
public:
    explicit ExportPlanner(IShotStore* store);

    ExportPlan plan(const QStringList& inputs);

private:
    void addFolder(const QString& input, ExportPlan& plan);
    void addFile(const QString& input, ExportPlan& plan);
    void addTask(const ShotTask& task, ExportPlan& plan);
    const QStringList& listTopLevel(const QString& folder);
    static void dropCollisions(ExportPlan& plan);

    IShotStore* m_store;
    QHash<QString, QStringList> m_topLevelListings;
    QSet<QString> m_seenFiles; // canonical paths: a shot given twice is exported once
};

// The absolute, cleaned path under which the store lists a file.
QString listedPath(const QString& path);
