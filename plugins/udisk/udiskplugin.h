/*
 * Offers the drive watcher and the native event filter through one IUDisk object. Both are
 * members, so the pointers handed out last only as long as the plug-in, and callers must not
 * delete them.
 */
#pragma once

#include "driveeventfilter.h"
#include "drivewatcher.h"
#include "iudisk.h"

#include <QObject>

// Plug-in entry: the removable-drive watcher of the machine's own mount table.
class UDiskPlugin : public QObject, public IUDisk
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.qv.UDisk")
    Q_INTERFACES(IUDisk)

public:
    UDiskPlugin();

    QObject* object() override { return &m_watcher; }
    QAbstractNativeEventFilter* nativeFilter() override { return &m_filter; }
    QStringList disks() override { return m_watcher.disks(); }
    void refreshDisks() override { m_watcher.refreshDisks(); }

private:
    DriveWatcher m_watcher;
    DriveEventFilter m_filter;
};
