#pragma once

#include <QString>
#include <QVector>

// The walk that finds a folder's shots and the order they are listed in.
namespace ShotCollector {
struct DatedFile
{
    QString path; // absolute and clean
    qint64 created = 0; // creation time, nanoseconds since the epoch
};

// A file or folder that a walk met and could not take, and why.
struct Unlisted
{
    QString path;
    QString reason;
};

// A walk for batch work, which needs neither creation times nor absolute paths.
struct Walk
{
    QString suffix; // lower case; empty: every file
    bool recursive = true;
    // Receives what the listing leaves out silently: folders that cannot be listed (with the
    // system's reason), entries with the suffix that are not regular files, and names that do
    // not decode in the file-name encoding.
    QVector<Unlisted>* unlisted = nullptr;
    // Threads that read folders side by side; the result is the same for any number.
    int threads = 1;
};

// A file found by walk(): its path below the walk's folder ("DCIM/100/IR_0001.bmp").
struct FoundFile
{
    QString below;
    bool viaLink = false; // a link to a file, which stands for the file it leads to
};

// The files of folder whose suffix equals suffixFilter in any letter case (every file when the
// filter is empty), each with its creation time, in the order of a default Qt directory listing:
// hidden and system entries left out, names compared without regard to case. Unless
// topLevelOnly, each sub-folder is searched where it stands in that order. Links to folders are
// not followed, so a link to an enclosing folder cannot make the walk run without end; links to
// files are listed. Folders that cannot be listed give nothing, and a file that is gone by the
// time its creation time is looked up is left out.
QVector<DatedFile> collect(const QString& folder, const QString& suffixFilter, bool topLevelOnly);

// The files of folder, in the same order as collect(), with one look-up per entry that the
// folder listing does not already type (links and unknown types). Unlisted paths start with
// folder.
QVector<FoundFile> walk(const QString& folder, const Walk& how);

// Newest first by creation time; equal times keep their order.
void sortNewestFirst(QVector<DatedFile>* files);

// The shot's time in nanoseconds since the epoch: the earlier of the file's birth and last
// modification (kelvo::shotDate). False when the file does not exist.
bool creationTime(const QString& path, qint64* nanoseconds);
// The same for a file already open.
bool creationTimeOfOpenFile(int fd, qint64* nanoseconds);
}
