#pragma once

#include <QObject>
#include <QString>

namespace kelvo {
// The file suffix of a plug-in library on this system: "so", "dll" or "dylib".
QString pluginSuffix();
// Where the program keeps the plug-in name ("shotstore"): the folder Lib beside the running
// program.
QString pluginPath(const QString& name);

// The root instance of the plug-in library at path when it supplies the interface iid; null
// otherwise, with the reason in *error. The library stays loaded for the life of the process,
// so the objects it hands out stay valid.
QObject* loadPlugin(const QString& path, const char* iid, QString* error);

// The interface Interface of the plug-in name in Lib, or null with the reason in *error.
template <class Interface> Interface* loadPluginInterface(const QString& name, QString* error)
{
    QObject* root = loadPlugin(pluginPath(name), qobject_interface_iid<Interface*>(), error);
    return root ? qobject_cast<Interface*>(root) : nullptr;
}
}
