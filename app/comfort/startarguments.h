#pragma once

#include <QCoreApplication>
#include <QStringList>

// Kelvo's command line: "Kelvo [PATH...]". Only the first path is opened; a desktop entry with
// %F may pass several.
struct StartArguments
{
    Q_DECLARE_TR_FUNCTIONS(StartArguments)

public:
    QStringList paths;
    bool help = false;
    bool version = false;
    QString error; // set for an option Kelvo does not know

    // The arguments after the program's name (Qt's own options already taken out). "--" ends
    // the options, so a path may start with a dash.
    // A file:// URI (a file manager's, percent-encoded) stands for its local path.
    static StartArguments parse(const QStringList& arguments);
    // How many of argv Qt may look at: those before "--". Qt takes its own options (-style=,
    // -platform, ...) from wherever they stand, and after "--" they are paths.
    static int qtArgumentCount(int argc, const char* const* argv);
    // argv from first on (the "--" and the paths after it), as Qt would decode them.
    static QStringList decoded(int argc, const char* const* argv, int first);
    static QString usage();
};
