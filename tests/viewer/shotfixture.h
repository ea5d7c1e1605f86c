#pragma once

#include <QPluginLoader>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include "ishotstore.h"
#include "shotwriter.h"

// Shots for the viewer and plate tests: written with the shot-file writer into one temporary
// folder and handed out as image files of the real ShotStore plug-in (build/bin/Lib). The store
// is rescanned once; its files live until the next rescan of the process's one store, so a
// test keeps one fixture at a time.
class ShotFixture
{
public:
    struct Shot
    {
        ShotSpec spec;
        int fileLength = -1; // -1: a complete file; any other length cuts or pads it
    };

    explicit ShotFixture(const QVector<Shot>& shots);

    // Empty when every shot is in the store, else why not.
    QString error() const { return m_error; }

    // The store's file of shots[index] (not yet loaded), or null.
    IImageFile* file(int index) const { return m_files.value(index); }

    // Levels that rise with the column and the row, so every shape's values differ from its
    // neighbours': level = (x + 2y) mod 256, calibrated 20.0 .. 35.0 degrees Celsius.
    static ShotSpec rampSpec();

private:
    QTemporaryDir m_dir;
    QPluginLoader m_loader;
    QVector<IImageFile*> m_files;
    QString m_error;
};
