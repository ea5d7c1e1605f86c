#pragma once

#include <QString>

namespace kelvo {
// Looks at a shared library before it is loaded: a regular file (opened without blocking, so a
// pipe in its place is refused at once) whose ELF headers and loadable parts all lie within its
// length. A truncated library would otherwise be mapped and fault (SIGBUS) when its missing
// pages are first touched. False with the reason, in words, when it must not be loaded.
bool checkLibraryFile(const QString& path, QString* reason);
}
