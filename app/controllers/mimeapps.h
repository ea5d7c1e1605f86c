#pragma once

#include <QString>
#include <QStringList>

// The desktop's programs for a kind of file, found as xdg-open finds them: the mimeapps.list
// files of the configuration and data folders (defaults, added and removed associations), then
// every application entry that lists the type. Qt reports a document as opened as soon as the
// opener starts, so the window asks here first whether anything would show it.
class MimeApps
{
public:
    struct Folders
    {
        QStringList config; // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
        QStringList data; // XDG_DATA_HOME, then XDG_DATA_DIRS
        QStringList desktops; // XDG_CURRENT_DESKTOP, lower case
    };
    // The folders of the environment, with the XDG defaults for what is unset.
    static Folders fromEnvironment();

    explicit MimeApps(const Folders& folders);

    // The desktop file ID of the program that opens mimeType ("org.example.Viewer.desktop"),
    // empty when none is installed: an entry that is hidden, or whose program is not there,
    // does not count.
    QString handlerOf(const QString& mimeType) const;

private:
    QString entryPath(const QString& desktopId) const;
    bool usable(const QString& desktopId) const;

    Folders m_folders;
};
