#pragma once

#include "pluginbinder.h"

#include <QStringList>

#include <cstdio>

class QWidget;

// What a start without every plug-in tells the user: each required interface that is missing,
// with the file that offered it when its widget was of the wrong class, or that no file of the
// plug-in folder offered it; and each library of that folder that failed to load, with the
// loader's reason.
// Its texts are the main window's (translation context "Widget").
class MissingPlugins
{
public:
    // One line per missing interface, then one per library that did not load; empty when every
    // required interface is bound.
    static QStringList describe(const BoundPlugins& bound,
        const QVector<PluginBinder::FileRecord>& records, const QString& folder);

    // Writes the lines to stream (standard error) and shows them in one critical message box.
    static void report(const QStringList& lines, std::FILE* stream, QWidget* parent = nullptr);

    // The text of that message box.
    static QString boxText(const QStringList& lines);

    // The exit code of a start that found its installation broken.
    static constexpr int exitCode = 1;
};
