#pragma once

#include "dirviewer.h"
#include "idirviewer.h"

#include <QObject>
#include <QPointer>

// Plug-in entry: hands out the directory tree, which the program's window then owns.
class DirViewerPlugin : public QObject, public IDirViewer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.qv.DirViewer")
    Q_INTERFACES(IDirViewer)

public:
    DirViewerPlugin();
    ~DirViewerPlugin() override;

    QObject* object() override { return m_tree; }

private:
    QPointer<DirViewer> m_tree;
};
