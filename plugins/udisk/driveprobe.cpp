/*
 * Picks the removable drives out of the mount table. scan reads and parses the table, and drives
 * drops system mounts and repeats, then keeps folders that lie under a media root or whose device
 * is removable. That device test finds the disk through diskOf and reads its folder in the sysfs
 * tree. No result is cached.
 */
#include "driveprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {
bool isSameOrBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(folder);
    // The added slash stops "/bootleg" from counting as below "/boot". The path must already be
    // clean, as only the folder is cleaned here.
    return path == base || path.startsWith(base.endsWith('/') ? base : base + '/');
}

bool isSystemMount(const QString& mountPoint)
{
    return mountPoint == QLatin1String("/") || isSameOrBelow(mountPoint, QStringLiteral("/boot"));
}
}

DriveProbe::DriveProbe(DrivePaths paths)
    : m_paths(std::move(paths))
{
}

QStringList DriveProbe::drives(const QVector<MountEntry>& entries) const
{
    QSet<QString> seen;
    QStringList found;
    for (const MountEntry& entry : entries) {
        const QString mountPoint = QDir::cleanPath(entry.mountPoint);
        if (mountPoint.isEmpty() || seen.contains(mountPoint) || isSystemMount(mountPoint))
            continue;
        if (!isUnderMediaRoot(mountPoint) && !isRemovableDevice(entry.device))
            continue;
        if (!QFileInfo(mountPoint).isDir())
            continue;
        // Marked only once accepted, so a later entry for the same mount point with another device
        // still gets its chance.
        seen.insert(mountPoint);
        found.append(mountPoint);
    }
    // A fixed order lets DriveWatcher compare lists directly: a reordered table is no change.
    std::sort(found.begin(), found.end());
    return found;
}

QStringList DriveProbe::scan() const
{
    QFile table(m_paths.mountTable);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // Files of /proc report no size: read to the end.
    return drives(MountTable::parse(table.readAll()));
}

QString DriveProbe::diskOf(const QString& device) const
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return QString();
    // Names like /dev/disk/by-uuid/... are links to the node itself.
    const QString node = QFileInfo(device).canonicalFilePath();
    // The canonical path is empty when the node does not exist; the given name then serves.
    const QString name = QFileInfo(node.isEmpty() ? device : node).fileName();
    if (name.isEmpty())
        return QString();

    const QDir block(m_paths.sysRoot + QStringLiteral("/block"));
    if (QFileInfo(block.filePath(name)).isDir())
        return name;
    // A partition is a folder inside its disk's folder.
    const QStringList disks = block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& disk : disks) {
        // For sdb1 this finds block/sdb/sdb1 and returns sdb.
        if (QFileInfo(block.filePath(disk + '/' + name)).isDir())
            return disk;
    }
    return QString();
}

bool DriveProbe::isRemovableDevice(const QString& device) const
{
    const QString disk = diskOf(device);
    if (disk.isEmpty())
        return false;
    const QString diskFolder = m_paths.sysRoot + QStringLiteral("/block/") + disk;

    QFile flag(diskFolder + QStringLiteral("/removable"));
    if (flag.open(QIODevice::ReadOnly) && flag.read(16).trimmed() == "1")
        return true;
    // Card readers and USB sticks often say "not removable": their bus tells.
    if (disk.startsWith(QLatin1String("mmcblk")))
        return true;
    // Entries of /sys/block are links into the device tree, so the resolved path shows the bus.
    const QString devicePath = QFileInfo(diskFolder).canonicalFilePath();
    return devicePath.contains(QLatin1String("/usb"));
}

bool DriveProbe::isUnderMediaRoot(const QString& mountPoint) const
{
    for (const QString& root : m_paths.mediaRoots) {
        // A file system mounted on the media root itself does not count, one at /media/card does.
        if (mountPoint != QDir::cleanPath(root) && isSameOrBelow(mountPoint, root))
            return true;
    }
    return false;
}
