#pragma once

#include <QObject>

// Directory tree: object() is a QTreeView that emits dirChanged(QString dir) when the user
// picks a folder.
class IDirViewer
{
public:
    virtual QObject* object() = 0;
};

#define IDirViewer_iid "com.qv.IDirViewer"
Q_DECLARE_INTERFACE(IDirViewer, IDirViewer_iid)
