#pragma once

#include <QStringList>

// The folders opened last, newest first, as the Directory button's menu lists them.
namespace RecentFolders {

constexpr int maximum = 8;

// The list after `folder` was opened: the folder moves to (or joins at) the front, a second
// spelling of the same folder ("/card/", "/card/../card") is dropped, and the list keeps at
// most `maximum` entries. Empty folders are ignored.
QStringList remember(const QStringList& recent, const QString& folder);

// The list as read from the settings: empty and repeated entries dropped, at most `maximum`.
QStringList cleaned(const QStringList& recent);

// Where a folder or file dialog starts: the remembered folder, or the home folder while none
// is remembered (the current folder may be the program's own folder).
QString dialogStartFolder(const QString& remembered);

}
