/*
 * Lets every native event pass by returning false, unread.
 */
#include "driveeventfilter.h"

bool DriveEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}
