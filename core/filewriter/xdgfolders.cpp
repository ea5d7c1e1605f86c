/*
 * Resolves the per-user data and configuration folders from the environment on each call, without
 * creating them.
 */
#include "xdgfolders.h"

#include <QDir>

namespace kelvo::XdgFolders {
namespace {
QString folder(const char* variable, const char* belowHome)
{
    const QString set = qEnvironmentVariable(variable);
    // A relative value such as "conf" falls through to the default.
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(belowHome);
}
}

QString dataHome()
{
    return folder("XDG_DATA_HOME", ".local/share");
}

QString configHome()
{
    return folder("XDG_CONFIG_HOME", ".config");
}
}
