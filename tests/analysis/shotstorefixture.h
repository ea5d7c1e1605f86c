#pragma once

#include "ishotstore.h"
#include "pluginlibrary.h"
#include "shotwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QString>

// The real ShotStore plug-in, loaded from the Lib folder beside the test as Kelvo loads it.
inline IShotStore* loadShotStore(QString* error)
{
    return kelvo::loadPluginInterface<IShotStore>(QStringLiteral("shotstore"), error);
}

// Writes count shots IR_0000.bmp ... into folder, each one minute newer than the one before,
// so that the collection lists them in reverse order of their numbers. Every pixel of a shot
// has the given level.
inline bool writeShots(const QString& folder, int count, quint8 level)
{
    const QDateTime start(QDate(2021, 6, 1), QTime(9, 0));
    for (int n = 0; n < count; ++n) {
        const ShotSpec spec = ShotWriter::makeSpec(320, 240, [level](int, int) { return level; });
        const QString path
            = QDir(folder).filePath(QStringLiteral("IR_%1.bmp").arg(n, 4, 10, QLatin1Char('0')));
        if (!ShotWriter::write(path, spec) || !ShotWriter::setFileTime(path, start.addSecs(60 * n)))
            return false;
    }
    return true;
}
