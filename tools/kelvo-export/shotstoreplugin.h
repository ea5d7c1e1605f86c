#pragma once

#include <QString>

class IShotStore;

namespace ShotStorePlugin {
// The ShotStore plug-in in the folder Lib beside the program.
QString defaultPath();

// Loads the plug-in at path and returns its collection, or null with the reason in error.
// The library stays loaded for the life of the process, as the store's objects need it.
IShotStore* load(const QString& path, QString* error);
}
