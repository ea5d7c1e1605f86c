#pragma once

#include <QString>

// The program's name and version: the window title, the About dialog and the report use them.
namespace ProgramTexts {
extern const QString applicationName;
extern const QString version;
}
