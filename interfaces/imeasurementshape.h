#pragma once

#include <QObject>
#include <QString>

#include "shaperecord.h"

// A measurement shape of the viewer: shapes() hands out QObjects that answer this interface.
class IMeasurementShape
{
public:
    virtual ShapeRecord record() = 0;   // where it lies now, and its name
    virtual void setName(const QString& name) = 0;  // shown beside the shape on the picture
};

#define IMeasurementShape_iid "com.qv.IMeasurementShape"
Q_DECLARE_INTERFACE(IMeasurementShape, IMeasurementShape_iid)
