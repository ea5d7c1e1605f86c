/*
 * Tries the candidate folders in order and returns the first hit as a clean absolute path; a
 * folder of that name does not count.
 */
#include "filelocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace FileLocator {
QString locate(const QString& relativeName)
{
    return locate(relativeName, QDir::currentPath(), QCoreApplication::applicationDirPath());
}

QString locate(const QString& relativeName, const QString& currentDir, const QString& appDir)
{
    for (const QString& folder : { currentDir, appDir }) {
        // QDir takes an empty path for the current folder, so it must not get that far.
        if (folder.isEmpty())
            continue;
        const QFileInfo info(QDir(folder), relativeName);
        if (info.isFile())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QString();
}
}
