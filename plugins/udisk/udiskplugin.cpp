/*
 * Defines the constructor; the watcher and filter members build themselves.
 */
#include "udiskplugin.h"

UDiskPlugin::UDiskPlugin() = default;
