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

// The files of folder whose suffix equals suffixFilter in any letter case (every file when the
// filter is empty), each with its creation time, in the order of a default Qt directory listing:
// hidden and system entries left out, names compared without regard to case. Unless
// topLevelOnly, each sub-folder is searched where it stands in that order. Links to folders are
// not followed, so a link to an enclosing folder cannot make the walk run without end; links to
// files are listed. Folders that cannot be listed give nothing, and a file that is gone by the
// time its creation time is looked up is left out.
QVector<DatedFile> collect(const QString& folder, const QString& suffixFilter, bool topLevelOnly);

// Newest first by creation time; equal times keep their order.
void sortNewestFirst(QVector<DatedFile>* files);

// The file's creation time in nanoseconds since the epoch: its birth time, or its last
// modification where the file system keeps no birth time. False when the file does not exist.
bool creationTime(const QString& path, qint64* nanoseconds);
}
