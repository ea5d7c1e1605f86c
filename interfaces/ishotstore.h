#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "iimagefile.h"

// The shots of one folder, newest first.
class IShotStore
{
public:
    virtual QObject* object() = 0;
    // Rescans: false when folder is not an existing folder (the list is then empty).
    // topLevelOnly false also searches every folder below it.
    virtual bool setFolder(const QString& folder, bool topLevelOnly) = 0;
    virtual QList<IImageFile*> files() = 0;     // a copy of the current list
    virtual IImageFile* file(int index) = 0;    // null when index is out of range
};

#define IShotStore_iid "com.qv.IShotStore"
Q_DECLARE_INTERFACE(IShotStore, IShotStore_iid)
