#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QStringList>

// Removable-drive watcher: object() emits disksFresh(int count) whenever the set of removable
// drives changes, and once after refreshDisks().
class IUDisk
{
public:
    virtual QObject* object() = 0;
    // Installed on the application for the whole run.
    virtual QAbstractNativeEventFilter* nativeFilter() = 0;
    virtual QStringList disks() = 0;    // mount points, each a folder the collection accepts
    virtual void refreshDisks() = 0;
};

#define IUDisk_iid "com.qv.IUDisk"
Q_DECLARE_INTERFACE(IUDisk, IUDisk_iid)
