/*
 * Finds the desktop entry id of the application that should open a MIME type. fromEnvironment()
 * collects the configuration and data folders and the desktop names in order of precedence;
 * handlerOf() goes through them in that order, first the mimeapps.list files and then the
 * installed entries. A candidate counts only if usable() finds its entry and its program. Nothing
 * is cached: the files are read anew on each call, and an empty id means that no handler was
 * found.
 */
#include "mimeapps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

namespace {
QStringList folderList(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    QStringList folders;
    // Unset and empty both give the fallback, but a value with only relative paths gives an empty
    // list. "/a:b:/c" yields /a and /c.
    for (const QString& folder : (value.isEmpty() ? fallback : value).split(':')) {
        // The XDG base-directory rules ignore relative paths.
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    }
    return folders;
}

QString homeFolder(const char* variable, const QString& belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + belowHome;
}

// The groups of a desktop-entry-style file: group name -> key -> value. Localised keys and
// comments are kept as they are; only plain keys are looked up.
using Groups = QHash<QString, QHash<QString, QString>>;

// A file that cannot be opened gives no groups, so callers treat a missing list like an empty one.
Groups readGroups(const QString& path)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const int equals = line.indexOf('=');
        // Splits at the first equals sign, so "Exec=run --a=b" keeps "run --a=b" as its value. The
        // first of two equal keys in a group wins.
        if (equals > 0 && !groups[group].contains(line.left(equals).trimmed()))
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

QStringList listValue(const QString& value)
{
    return value.split(';', Qt::SkipEmptyParts);
}

// The program of an Exec line: its first word, without quotes.
QString programOf(const QString& exec)
{
    const QString line = exec.trimmed();
    // The quotes allow spaces in the path: "/opt/my viewer/run" %f gives /opt/my viewer/run, while
    // an unquoted viewer %U gives viewer.
    if (line.startsWith('"'))
        return line.mid(1, line.indexOf('"', 1) - 1);
    return line.section(' ', 0, 0);
}

bool programExists(const QString& program)
{
    if (program.isEmpty())
        return false;
    if (QDir::isAbsolutePath(program))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}
}

MimeApps::Folders MimeApps::fromEnvironment()
{
    Folders folders;
    folders.config = QStringList { homeFolder("XDG_CONFIG_HOME", "/.config") }
        + folderList("XDG_CONFIG_DIRS", "/etc/xdg");
    folders.data = QStringList { homeFolder("XDG_DATA_HOME", "/.local/share") }
        + folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    // An unset variable splits into one empty name, which is dropped. The lower-case names become
    // file names: "ubuntu:GNOME" leads to ubuntu-mimeapps.list, then gnome-mimeapps.list.
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':')) {
        if (!desktop.isEmpty())
            folders.desktops.append(desktop.toLower());
    }
    return folders;
}

MimeApps::MimeApps(const Folders& folders)
    : m_folders(folders)
{
}

QString MimeApps::entryPath(const QString& desktopId) const
{
    // "vendor-viewer.desktop" may also lie in applications/vendor/viewer.desktop.
    for (const QString& data : m_folders.data) {
        const QString applications = data + QStringLiteral("/applications/");
        // The plain path is tried first because the walk below may go through the whole tree. The
        // first data folder that has the id wins over the later ones.
        if (QFileInfo(applications + desktopId).isFile())
            return applications + desktopId;
        QDirIterator walk(applications, { QStringLiteral("*.desktop") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (QDir(applications).relativeFilePath(path).replace('/', '-') == desktopId)
                return path;
        }
    }
    return QString();
}

bool MimeApps::usable(const QString& desktopId) const
{
    const QString path = entryPath(desktopId);
    if (path.isEmpty())
        return false;
    const QHash<QString, QString> entry = readGroups(path).value(QStringLiteral("Desktop Entry"));
    // entryPath() returns the entry of the earliest folder, so a copy marked Hidden in the user's
    // folder also turns off the system's entry.
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    const QString tryExec = entry.value(QStringLiteral("TryExec"));
    if (!tryExec.isEmpty() && !programExists(tryExec))
        return false;
    // An entry without an Exec line, or a file without the group, ends here with an empty program
    // name, which counts as not existing.
    return programExists(programOf(entry.value(QStringLiteral("Exec"))));
}

QString MimeApps::handlerOf(const QString& mimeType) const
{
    // The mimeapps.list files, the most important first; a removal in one holds for the
    // files after it.
    QStringList lists;
    const auto addLists = [this, &lists](const QString& folder) {
        for (const QString& desktop : m_folders.desktops)
            lists.append(folder + '/' + desktop + QStringLiteral("-mimeapps.list"));
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    };
    for (const QString& config : m_folders.config)
        addLists(config);
    for (const QString& data : m_folders.data)
        addLists(data + QStringLiteral("/applications"));

    QSet<QString> removed;
    // Additions are only collected until all lists are read, so a usable default in a later list
    // goes before an addition in an earlier one.
    QStringList added;
    for (const QString& list : qAsConst(lists)) {
        const Groups groups = readGroups(list);
        for (const QString& id :
            listValue(groups.value(QStringLiteral("Default Applications")).value(mimeType))) {
            if (!removed.contains(id) && usable(id))
                return id;
        }
        for (const QString& id :
            listValue(groups.value(QStringLiteral("Added Associations")).value(mimeType))) {
            if (!removed.contains(id))
                added.append(id);
        }
        // Entered after this list's own defaults and additions were looked at, so a removal does
        // not touch its own file, only the later ones and the search of installed entries.
        for (const QString& id :
            listValue(groups.value(QStringLiteral("Removed Associations")).value(mimeType)))
            removed.insert(id);
    }
    for (const QString& id : qAsConst(added)) {
        if (usable(id))
            return id;
    }
    // Every installed entry that names the type (what mimeinfo.cache would list).
    for (const QString& data : m_folders.data) {
        const QString applications = data + QStringLiteral("/applications");
        QDirIterator walk(applications, { QStringLiteral("*.desktop") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            const QString id = QDir(applications).relativeFilePath(path).replace('/', '-');
            const QString types = readGroups(path)
                                      .value(QStringLiteral("Desktop Entry"))
                                      .value(QStringLiteral("MimeType"));
            // usable() reads files again, so it comes last. It also looks the id up afresh, so an
            // entry overshadowed by an unusable one in an earlier folder is not returned.
            if (!removed.contains(id) && listValue(types).contains(mimeType) && usable(id))
                return id;
        }
    }
    return QString();
}
