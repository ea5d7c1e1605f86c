#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// One line of the kernel's mount table (/proc/self/mounts).
struct MountEntry
{
    QString device; // the mounted source, "/dev/sdb1" for a block device
    QString mountPoint;
    QString type;
};

namespace MountTable {
// The entries of a mount table's text; lines with fewer than three fields are skipped.
QVector<MountEntry> parse(const QByteArray& text);
// A field with the kernel's octal escapes ("\040" for a blank) turned back into characters.
QString unescape(const QByteArray& field);
}
