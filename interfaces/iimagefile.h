#pragma once

#include <QFileInfo>
#include <QMetaType>
#include <QObject>
#include <QString>

#include "thermalimagedata.h"

// One shot on the card. The object returned by object() emits updateUnit(int unit) whenever
// setUnit() is called. Objects are owned by the collection that handed them out.
class IImageFile
{
public:
    virtual QObject* object() = 0;
    virtual bool isValid() = 0;                 // validity decided at construction
    virtual QFileInfo fileInfo() = 0;           // a copy; safe to call from any thread
    virtual ThermalImageData* data() = 0;       // never null, owned by the file object
    virtual int unit() = 0;                     // -1 unset, 0 Celsius, other Fahrenheit
    virtual void setUnit(int unit) = 0;
    virtual bool load() = 0;                    // decodes once; true when the record is filled
};

// Answered by the object() of a shot file that can say why it did not load.
class IImageFile2
{
public:
    // Why the last load() failed, for the user; empty before a load and after one that worked.
    virtual QString loadError() = 0;
};

#define IImageFile_iid "com.qv.IImageFile"
Q_DECLARE_INTERFACE(IImageFile, IImageFile_iid)
Q_DECLARE_METATYPE(IImageFile*)
#define IImageFile2_iid "com.qv.IImageFile2"
Q_DECLARE_INTERFACE(IImageFile2, IImageFile2_iid)
