#pragma once

#include <QObject>
#include <QString>

#include "iimagefile.h"
#include "isothermrecord.h"

// Palette plate: object() is a QFrame that emits rangeChanged(int minV, int maxV), the display
// range in levels with 0 <= minV < maxV <= 255.
class IImagePlate
{
public:
    virtual QObject* object() = 0;
    virtual void setImageFile(IImageFile* file) = 0;    // null shows an empty plate
};

// The plate's second contract, answered by the same plug-in instance about the same frame.
class IImagePlate2
{
public:
    // Shows the range minV..maxV (levels, clamped and put in order), reported with rangeChanged
    // when that changes the range.
    virtual void showRange(int minV, int maxV) = 0;
    virtual void setPaletteName(const QString& name) = 0;   // an unknown name is ignored
};

// The plate's third contract, from the same instance: the bar shows the isotherm's levels in its
// colour, as the viewer paints them, so the colour is explained without the analysis panel.
class IImagePlate3
{
public:
    // The viewer's isotherm (an invalid colour, or Off, shows none); kept across shots.
    virtual void setIsotherm(const IsothermRecord& isotherm) = 0;
};

#define IImagePlate_iid "com.qv.IImagePlate"
Q_DECLARE_INTERFACE(IImagePlate, IImagePlate_iid)
#define IImagePlate2_iid "com.qv.IImagePlate2"
Q_DECLARE_INTERFACE(IImagePlate2, IImagePlate2_iid)
#define IImagePlate3_iid "com.qv.IImagePlate3"
Q_DECLARE_INTERFACE(IImagePlate3, IImagePlate3_iid)
