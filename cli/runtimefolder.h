#pragma once

#include <QString>

// Qt Gui asks for the user's runtime folder (XDG_RUNTIME_DIR), which su, cron and ssh sessions
// often leave unset; Qt then warns and makes a folder in /tmp. kelvo-export sets a private one
// under the user's cache folder instead, made with mode 0700 and checked before it is used.
namespace RuntimeFolder {
// Sets XDG_RUNTIME_DIR when it is unset or empty, to cacheFolder/kelvo-runtime. Returns the
// folder used: the one already set, the private one, or empty when it could not be made safely
// (Qt's own fallback applies then).
QString ensure(const QString& cacheFolder);
// The user's cache folder: XDG_CACHE_HOME, else ~/.cache.
QString userCacheFolder();
}
