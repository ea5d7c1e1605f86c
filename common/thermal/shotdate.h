#pragma once

#include <QDateTime>
#include <QFileInfo>

namespace kelvo {
// When the camera took the shot: the file's birth time, or its last modification where the
// file system keeps no birth time (a camera never changes a shot afterwards). Invalid for a file
// that does not exist.
QDateTime shotDate(const QFileInfo& file);
}
