#pragma once
// The thumbnail benches' baseline: every picture loaded and scaled to the thumbnail and the small
// picture, one after the other on one thread, with the walk's own routines into one reused
// picture (as a worker does): the fastest plain way to do the same reading and scaling.

#include "diplaythumbnailthread.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QVector>

#include <utility>

namespace bench {
// What the loop does with the scaled pictures: drops them (the baseline), or keeps them as the
// lists keep them, as images or as pixmaps ready to be drawn (for comparison).
enum class Kept { Nothing, Images, Pixmaps };

// Milliseconds for the whole loop; stops the program when a picture does not scale as expected.
inline double loadScaleLoop(const QStringList& paths, Kept kept)
{
    QElapsedTimer timer;
    timer.start();
    QImage picture;
    QVector<QImage> images;
    QVector<QPixmap> pixmaps;
    if (kept == Kept::Images)
        images.reserve(2 * paths.size());
    if (kept == Kept::Pixmaps)
        pixmaps.reserve(2 * paths.size());
    qint64 pixels = 0;
    for (const QString& path : paths) {
        DiplayThumbnailThread::readPicture(path, &picture);
        for (const QSize size : { DiplayThumbnailThread::thumbnailSize,
                 DiplayThumbnailThread::labelSize }) {
            QImage scaled = DiplayThumbnailThread::scaledPicture(picture, size);
            pixels += qint64(scaled.width()) * scaled.height();
            if (kept == Kept::Images)
                images.append(std::move(scaled));
            else if (kept == Kept::Pixmaps)
                pixmaps.append(QPixmap::fromImage(std::move(scaled), Qt::NoFormatConversion));
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (pixels != qint64(paths.size()) * (144 * 108 + 34 * 25))
        qFatal("the plain loop could not load and scale every picture");
    return ms;
}
}
