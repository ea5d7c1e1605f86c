#pragma once

#include "mounttable.h"

#include <QString>
#include <QStringList>

// Where the drive watcher looks; tests point it at a written mount table and a fake /sys tree.
struct DrivePaths
{
    QString mountTable = QStringLiteral("/proc/self/mounts");
    QString sysRoot = QStringLiteral("/sys");
    QStringList mediaRoots = { QStringLiteral("/media"), QStringLiteral("/run/media") };
};

// Decides which mounted file systems are removable drives. A drive is a mounted file system
// whose block device is removable (its disk's "removable" flag, a disk on a USB bus, or an
// MMC/SD card) or which is mounted under one of the media folders. The system's own root and
// boot file systems never count, even when the system runs from a USB stick or an SD card.
class DriveProbe
{
public:
    explicit DriveProbe(DrivePaths paths = DrivePaths());

    const DrivePaths& paths() const { return m_paths; }

    // The mount points of the drives among the entries: existing folders, each once, sorted.
    QStringList drives(const QVector<MountEntry>& entries) const;
    // Reads the mount table and returns its drives; none when it cannot be read.
    QStringList scan() const;

    // The disk ("sdb", "mmcblk0") of a block device node ("/dev/sdb1"), found in the /sys tree;
    // empty when the source is no block device known there.
    QString diskOf(const QString& device) const;
    bool isRemovableDevice(const QString& device) const;
    bool isUnderMediaRoot(const QString& mountPoint) const;

private:
    DrivePaths m_paths;
};
