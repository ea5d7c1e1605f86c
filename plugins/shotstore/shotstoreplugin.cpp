// The module's two plug-in entry points. The core library's meta-object code is built as a
// static plug-in (QT_STATICPLUGIN), which gives the metadata and the instance function of
// ShotStore under the name qt_static_plugin_ShotStore() without exporting anything; this file
// exports them under the names QPluginLoader looks for, so they exist in the module alone.

#include <QtPlugin>

const QT_PREPEND_NAMESPACE(QStaticPlugin) qt_static_plugin_ShotStore();

Q_EXTERN_C Q_DECL_EXPORT const char* qt_plugin_query_metadata()
{
    return static_cast<const char*>(qt_static_plugin_ShotStore().rawMetaData());
}

// One ShotStore with an empty folder and no parent, the same object on every call while it
// lives.
Q_EXTERN_C Q_DECL_EXPORT QT_PREPEND_NAMESPACE(QObject) * qt_plugin_instance()
{
    return qt_static_plugin_ShotStore().instance();
}
