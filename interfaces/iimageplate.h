#pragma once

#include <QObject>

#include "iimagefile.h"

// Palette plate: object() is a QFrame that emits rangeChanged(int minV, int maxV), the display
// range in levels with 0 <= minV < maxV <= 255.
class IImagePlate
{
public:
    virtual QObject* object() = 0;
    virtual void setImageFile(IImageFile* file) = 0;    // null shows an empty plate
};

#define IImagePlate_iid "com.qv.IImagePlate"
Q_DECLARE_INTERFACE(IImagePlate, IImagePlate_iid)
