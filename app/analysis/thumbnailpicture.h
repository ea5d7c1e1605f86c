#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The picture a row of the thumbnail list or the detail table shows: the bitmap of a shot file,
// read with the shot parts the decoder uses, and scaled to the row. Safe on any thread.
namespace ThumbnailPicture {
// Reads the picture of the file at path into picture, reusing its memory when the size and
// format match; false (and a null picture) when the file does not load.
bool read(const QString& path, QImage* picture);

// The picture scaled to fit into box, keeping its aspect ratio, fast (nearest pixel, not
// smoothed), in a format a pixmap takes over without converting it: an opaque indexed picture
// stays indexed (its table made full and opaque), others become RGB32, or premultiplied ARGB32
// with alpha.
QImage scaled(const QImage& picture, const QSize& box);
}
