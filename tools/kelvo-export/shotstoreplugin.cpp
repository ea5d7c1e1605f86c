/*
 * Resolves a plug-in library through Qt's loader and asks its root object for the store interface.
 */
#include "shotstoreplugin.h"

#include "ishotstore.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace ShotStorePlugin {
QString defaultPath()
{
    return QCoreApplication::applicationDirPath() + "/Lib/shotstore.so";
}

IShotStore* load(const QString& path, QString* error)
{
    // Never deleted: unloading would pull the code from under the store's objects.
    auto* loader = new QPluginLoader(path);
    QObject* instance = loader->instance();
    if (!instance) {
        *error = QString("cannot load the shot store %1: %2").arg(path, loader->errorString());
        return nullptr;
    }
    // A Qt plug-in of another kind loads but gives null here; error is written only on failure, so
    // callers test the returned pointer.
    auto* store = qobject_cast<IShotStore*>(instance);
    if (!store)
        *error = QString("%1 is not a shot store (it has no %2)").arg(path, IShotStore_iid);
    return store;
}
}
