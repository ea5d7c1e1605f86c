#include "runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeFolder {
namespace {
// A folder of our own that nobody else may enter: made here with mode 0700, or found as a real
// folder (no link) owned by this user, its mode set back to 0700.
bool makePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status;
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 07777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}
}

QString ensure(const QString& cacheFolder)
{
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!set.isEmpty())
        return set;
    if (cacheFolder.isEmpty() || !QDir().mkpath(cacheFolder))
        return QString();
    const QString folder = QDir(cacheFolder).absoluteFilePath(QStringLiteral("kelvo-runtime"));
    if (!makePrivate(folder))
        return QString();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    return folder;
}

QString userCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}
}
