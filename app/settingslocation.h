#pragma once

#include <QString>

// Where Kelvo keeps its settings. A program in a folder the user can write to (the build tree, an
// install in ~/.local, a portable copy) keeps options.xml next to itself; a program installed
// for every user of a machine keeps it in the user's own configuration folder.
namespace SettingsLocation {
// $XDG_CONFIG_HOME/kelvo, by default ~/.config/kelvo.
QString userFolder();

// True when the program was built for a system-wide package: settings are then always kept per
// user, so that not even root writes into the installed program's folder.
bool perUserBuild();

// The options.xml Kelvo reads at start and writes at close.
QString optionsPath();

// appDir/options.xml when appDir is a writable folder and perUserOnly is false, otherwise
// userFolder/options.xml. The folder is not created here: the first write creates it.
QString optionsPath(const QString& appDir, const QString& userFolder, bool perUserOnly);
}
