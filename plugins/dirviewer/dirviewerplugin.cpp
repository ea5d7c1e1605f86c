#include "dirviewerplugin.h"

#include <QCoreApplication>

DirViewerPlugin::DirViewerPlugin()
    : m_tree(new DirViewer)
{
}

DirViewerPlugin::~DirViewerPlugin()
{
    // A tree that no window took is ours; after the application is gone it is left alone.
    if (QCoreApplication::instance() && m_tree && !m_tree->parent())
        delete m_tree.data();
}
