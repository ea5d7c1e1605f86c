#pragma once

#include <QAbstractNativeEventFilter>

// The filter the program installs on the application. On Linux the mount table tells of every
// drive that comes or goes, so it lets every event through; a Windows build would watch the
// device-change messages here and ask the watcher to read the drives again.
class DriveEventFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};
