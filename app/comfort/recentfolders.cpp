/*
 * Keeps the list of recent folders in one spelling, without repeats; remember() only puts the new
 * folder in front and leaves the rest to cleaned().
 */
#include "recentfolders.h"

#include <QDir>

namespace RecentFolders {

namespace {
QString key(const QString& folder)
{
    // Works on the text alone: "/card/../card/" becomes "/card", but links are not resolved.
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}
}

QStringList remember(const QStringList& recent, const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return cleaned(recent);
    QStringList result { key(folder) };
    result += recent;
    return cleaned(result);
}

QStringList cleaned(const QStringList& recent)
{
    QStringList result;
    for (const QString& folder : recent) {
        if (folder.trimmed().isEmpty())
            continue;
        const QString clean = key(folder);
        // The first occurrence stays, so the newest position wins.
        if (!result.contains(clean))
            result.append(clean);
        if (result.size() == maximum)
            break;
    }
    return result;
}

QString dialogStartFolder(const QString& remembered)
{
    return remembered.isEmpty() ? QDir::homePath() : remembered;
}

}
