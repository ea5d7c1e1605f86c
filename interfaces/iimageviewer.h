#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPixmap>
#include <QRgb>
#include <QStringList>
#include <QVector>

#include "iimagefile.h"
#include "imeasurementshape.h"
#include "isothermrecord.h"
#include "selparam.h"
#include "shaperecord.h"

class QWidget;

// The thermal image viewer. object() is its QFrame, which emits:
//   shapeParamUpdate(QObject* shape, SelParam* param)  a shape was added or its values changed
//   fileUpdated(IImageFile* file)                      the shown file changed (null: none)
//   selectedShape(const QObject* shape)                the user selected a shape
//   cursorInfo(const QPoint& cursor, double temper, const QString& unit)
//   removedShape(const QObject* shape)                 emitted while the shape still exists
//   updateUnit(int unit)                               after every shape was recomputed
// Shapes are QObjects of the classes Dot, Line, Rectangle and Circle that answer
// IMeasurementShape; they and their SelParam stay owned by the viewer.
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

// Where the isotherm lies on the colour scale of the display range, as fractions of the bar's
// length from its cold end.
struct IsothermBand
{
    bool found = false;     // false when it is off or holds no level of the shown shot
    double from = 0.0;
    double to = 0.0;
};

// The viewer's second contract: what the program keeps of a shot and sets in the view. Answered
// by the same plug-in instance as IImageViewer, about the same frame.
class IImageViewer2
{
public:
    // The shapes of the shown shot in drawing order.
    virtual QVector<ShapeRecord> shapeRecords() = 0;
    // Adds a shape as if it had been drawn (reported with shapeParamUpdate), then names it
    // record.name and leaves it unselected. Returns the shape; null, and nothing added, without
    // a shot or for a shape that does not lie wholly on the picture.
    virtual QObject* addShapeRecord(const ShapeRecord& record) = 0;
    // The shown palette's 256 colours, the coldest first; empty without a shot.
    virtual QVector<QRgb> paletteTable() = 0;
    virtual QStringList paletteNames() = 0;
    virtual QString paletteName() = 0;
    virtual void setPaletteName(const QString& name) = 0;   // an unknown name is ignored
    virtual IsothermRecord isothermRecord() = 0;
    // As if typed in the analysis panel; an invalid colour keeps the viewer's.
    virtual void setIsothermRecord(const IsothermRecord& isotherm) = 0;
    virtual IsothermBand isothermBand() = 0;
    virtual void setPixelGrid(bool on) = 0;
    virtual void setShowSpots(bool on) = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void zoomToFit() = 0;
    virtual void zoomOneToOne() = 0;
    // The panel of profile, histogram and isotherm, made on the first call and handed out
    // without a parent for the program to place; null when the viewer has none.
    virtual QWidget* analysisPanel() = 0;
};

#define IImageViewer2_iid "com.qv.IImageViewer2"
Q_DECLARE_INTERFACE(IImageViewer2, IImageViewer2_iid)
