#pragma once

// Tests that build the window keep what the program stores per user (each shot's annotations)
// in a folder of their own, made fresh for every run and removed afterwards, never in the
// user's data folder: XDG_DATA_HOME is set before main() runs, so programs the test starts
// inherit it too. Include this header in such a test.

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace TestSupport {
struct PrivateDataHome
{
    PrivateDataHome() { qputenv("XDG_DATA_HOME", folder.path().toUtf8()); }
    QTemporaryDir folder;
};
inline PrivateDataHome privateDataHome;

// Forgets everything kept so far, for a test that starts from a user who never used Kelvo.
inline bool forgetKeptData()
{
    return QDir(privateDataHome.folder.path() + QStringLiteral("/kelvo")).removeRecursively();
}
}
