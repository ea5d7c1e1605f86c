/*
 * Chooses the path of options.xml: the optionsPath() without arguments gathers the two folders and
 * the build's setting, and the other overload decides from them.
 */
#include "settingslocation.h"

#include "xdgfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace SettingsLocation {
QString userFolder()
{
    return kelvo::XdgFolders::configHome() + QStringLiteral("/kelvo");
}

bool perUserBuild()
{
#ifdef KELVO_SETTINGS_PER_USER
    return true;
#else
    return false;
#endif
}

QString optionsPath()
{
    return optionsPath(QCoreApplication::applicationDirPath(), userFolder(), perUserBuild());
}

QString optionsPath(const QString& appDir, const QString& userFolder, bool perUserOnly)
{
    const QString name = QStringLiteral("options.xml");
    // QFileInfo asks the system (access()), so a read-only mount counts as not writable too.
    const QFileInfo app(appDir);
    // A writable appDir that is a file fails isDir(), so the path falls back to userFolder.
    if (!perUserOnly && !appDir.isEmpty() && app.isDir() && app.isWritable())
        return QDir(appDir).filePath(name);
    return QDir(userFolder).filePath(name);
}
}
