#pragma once

#include <QDateTime>
#include <QFileInfo>

namespace kelvo {
// When the camera took the shot: the earlier of the file's birth and last modification. A card
// read in place gives both as the moment of the shot; a copy on disk is born when copied, but
// keeps the shot's modification time when the copy preserves times. Modification alone where the
// file system keeps no birth time. Invalid for a file that does not exist.
QDateTime shotDate(const QFileInfo& file);

// The same rule on the nanoseconds since the epoch that a scan reads itself (statx).
qint64 shotNanoseconds(bool hasBirth, qint64 birth, qint64 modified);
}
