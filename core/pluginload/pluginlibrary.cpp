/*
 * Builds a plug-in's path from its bare name and loads it, handing out the root object only when
 * it supplies the wanted interface.
 */
#include "pluginlibrary.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace kelvo {
QString pluginSuffix()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("dylib");
#else
    return QStringLiteral("so");
#endif
}

QString pluginPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/") + name
        + QLatin1Char('.') + pluginSuffix();
}

QObject* loadPlugin(const QString& path, const char* iid, QString* error)
{
    // Never unloaded: the loader's own object may go, the library stays.
    QPluginLoader loader(path);
    // Loads the library if needed; the root object belongs to Qt, so callers must not delete it.
    QObject* root = loader.instance();
    if (!root) {
        *error = QStringLiteral("cannot load %1: %2").arg(path, loader.errorString());
        return nullptr;
    }
    // Asks by the interface's identifier string, so no interface type is needed here.
    if (!root->qt_metacast(iid)) {
        *error = QStringLiteral("%1 does not supply %2").arg(path, QLatin1String(iid));
        return nullptr;
    }
    return root;
}
}
