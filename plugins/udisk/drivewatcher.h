#pragma once

#include "driveprobe.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;
class QSocketNotifier;

// Watches the mount table and reports when the set of removable drives changes. The kernel
// wakes a poll on /proc/self/mounts with POLLPRI at every mount and unmount; a written table
// (tests) is a plain file, so it is watched as a file as well.
class DriveWatcher : public QObject
{
    Q_OBJECT

public:
    explicit DriveWatcher(const DrivePaths& paths = DrivePaths(), QObject* parent = nullptr);
    ~DriveWatcher() override;

    // The current drives' mount points, sorted.
    QStringList disks() const { return m_disks; }
    // Reads the table again and reports the drives with disksFresh, changed or not.
    void refreshDisks();
    // Reads the table again and reports the drives only when they changed. The watches call it.
    void checkDisks();
    // True when the table is open for the kernel's mount-change wake-up (POLLPRI).
    bool watchesMountEvents() const { return m_mountNotifier != nullptr; }

signals:
    void disksFresh(int count);

private:
    void watchTableFile();

    DriveProbe m_probe;
    QStringList m_disks;
    int m_tableFd = -1;
    QSocketNotifier* m_mountNotifier = nullptr;
    QFileSystemWatcher* m_fileWatcher = nullptr;
    QTimer m_settle;
};
