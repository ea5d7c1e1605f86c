#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPixmap>

#include "iimagefile.h"

// Statistics of one measurement shape in the unit of the shown shot. The three doubles come
// first and in this order: the program reads only them.
struct SelParam
{
    double low = 0.0;
    double high = 0.0;
    double average = 0.0;
    int pixelCount = 0;     // pixels the shape covers
};
Q_DECLARE_METATYPE(SelParam*)

// The thermal image viewer. object() is its QFrame, which emits:
//   shapeParamUpdate(QObject* shape, SelParam* param)  a shape was added or its values changed
//   fileUpdated(IImageFile* file)                      the shown file changed (null: none)
//   selectedShape(const QObject* shape)                the user selected a shape
//   cursorInfo(const QPoint& cursor, double temper, const QString& unit)
//   removedShape(const QObject* shape)                 emitted while the shape still exists
//   updateUnit(int unit)                               after every shape was recomputed
// Shapes are QObjects of the classes Dot, Line, Rectangle and Circle; they and their SelParam
// stay owned by the viewer.
class IImageViewer
{
public:
    virtual QObject* object() = 0;
    virtual IImageFile* imageFile() = 0;
    virtual void setImageFile(IImageFile* file) = 0;
    virtual void setTool(int tool) = 0;         // 0 Select, 1 Dot, 2 Line, 3 Rectangle, 4 Circle
    virtual void setRange(int minV, int maxV) = 0;  // display range in levels, 0..255
    virtual void removeAllShapes() = 0;
    virtual QColor shapeColor() = 0;
    virtual void setShapeColor(const QColor& c) = 0;
    virtual void selectShape(const QObject* shape) = 0;
    // The selected shape, or null when none is selected.
    virtual const QObject* currentShape() = 0;
    virtual void removeSelectedShape() = 0;
    // Every shape of the shown file, in the order they were drawn.
    virtual QList<QObject*> shapes() = 0;
    virtual const QPixmap& viewPixmap() = 0;
};

#define IImageViewer_iid "com.qv.IImageViewer"
Q_DECLARE_INTERFACE(IImageViewer, IImageViewer_iid)
