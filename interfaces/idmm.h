#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include "serialdeviceinf.h"

// One reading of the camera: the text line received and when it arrived.
struct DmmData
{
    QString line;
    QDateTime time;
};
Q_DECLARE_METATYPE(const DmmData*)

// The device link to the camera. object() emits opened(), closed(), message(QString) with one
// line of text, and display(const DmmData*) with one reading.
class IDmm
{
public:
    virtual QObject* object() = 0;
    virtual bool openDevice(SerialDeviceInf* port) = 0;
    virtual void closeDevice() = 0;     // harmless when the link is closed or was never opened
    virtual bool isDeviceOpen() = 0;
};

// A second face of the device link, required at binding; object() is the link's object.
class IMyDmm
{
public:
    virtual QObject* object() = 0;
};

#define IDmm_iid "com.qv.IDmm"
Q_DECLARE_INTERFACE(IDmm, IDmm_iid)
#define IMyDmm_iid "com.qv.IMyDmm"
Q_DECLARE_INTERFACE(IMyDmm, IMyDmm_iid)
