#pragma once

#include <QString>

// Finds a file the program ships next to itself (translations, the user manual). A relative
// name is looked up in the current folder first, as a user who starts Kelvo from its own folder
// expects, and then in the application folder, so that Kelvo started from a menu or another
// folder finds it too.
namespace FileLocator {
// The absolute path of the first existing file, or an empty string when there is none.
QString locate(const QString& relativeName);
QString locate(const QString& relativeName, const QString& currentDir, const QString& appDir);
}
