/*
 * Passes the plug-in's interface calls on to a single ImageViewer, which viewer() creates when it
 * is first needed. Even a plain query such as imageFile() can therefore create the widget, so an
 * application object has to exist before such calls. The plug-in deletes the frame itself only
 * while the frame has no parent.
 */
#include "viewerplugin.h"

#include "imageviewer.h"
#include "measurementshape.h"

#include <QCoreApplication>

ViewerPlugin::ViewerPlugin(QObject* parent)
    : QObject(parent)
{
}

ViewerPlugin::~ViewerPlugin()
{
    // Once the program has put the frame into its window, the window owns it. Without an
    // application object (the library unloaded at exit) a widget can no longer be deleted.
    if (m_viewer && !m_viewer->parent() && QCoreApplication::instance())
        delete m_viewer;
}

// m_viewer is a QPointer and turns null when the frame is deleted elsewhere, for example with its
// window. The next call then makes a new frame, which starts without the old one's file, shapes
// and settings.
ImageViewer* ViewerPlugin::viewer()
{
    if (!m_viewer)
        m_viewer = new ImageViewer;
    return m_viewer;
}

QObject* ViewerPlugin::object()
{
    return viewer();
}

IImageFile* ViewerPlugin::imageFile()
{
    return viewer()->imageFile();
}

void ViewerPlugin::setImageFile(IImageFile* file)
{
    viewer()->setImageFile(file);
}

void ViewerPlugin::setTool(int tool)
{
    viewer()->setTool(tool);
}

void ViewerPlugin::setRange(int minV, int maxV)
{
    viewer()->setRange(minV, maxV);
}

void ViewerPlugin::removeAllShapes()
{
    viewer()->removeAllShapes();
}

QColor ViewerPlugin::shapeColor()
{
    return viewer()->shapeColor();
}

void ViewerPlugin::setShapeColor(const QColor& c)
{
    viewer()->setShapeColor(c);
}

void ViewerPlugin::selectShape(const QObject* shape)
{
    viewer()->selectShape(shape);
}

const QObject* ViewerPlugin::currentShape()
{
    return viewer()->currentShape();
}

void ViewerPlugin::removeSelectedShape()
{
    viewer()->removeSelectedShape();
}

QList<QObject*> ViewerPlugin::shapes()
{
    return viewer()->shapes();
}

const QPixmap& ViewerPlugin::viewPixmap()
{
    return viewer()->viewPixmap();
}

QVector<ShapeRecord> ViewerPlugin::shapeRecords()
{
    return viewer()->shapeRecords();
}

QObject* ViewerPlugin::addShapeRecord(const ShapeRecord& record)
{
    // Null when no file is set or the record cannot be placed on the picture. Returning the shape
    // as a QObject needs the full class from measurementshape.h.
    return viewer()->addShapeRecord(record);
}

QVector<QRgb> ViewerPlugin::paletteTable()
{
    // Empty while no file is set.
    return viewer()->paletteTable();
}

QStringList ViewerPlugin::paletteNames()
{
    // Called on the class, so listing the palettes does not create the frame.
    return ImageViewer::paletteNames();
}

QString ViewerPlugin::paletteName()
{
    return viewer()->paletteName();
}

void ViewerPlugin::setPaletteName(const QString& name)
{
    viewer()->setPaletteName(name);
}

IsothermRecord ViewerPlugin::isothermRecord()
{
    return viewer()->isothermRecord();
}

void ViewerPlugin::setIsothermRecord(const IsothermRecord& isotherm)
{
    // The limits are in Celsius whatever unit is shown, and a record with an unknown mode changes
    // nothing.
    viewer()->setIsothermRecord(isotherm);
}

IsothermBand ViewerPlugin::isothermBand()
{
    // Without a file, or when no band is found, the result is a default IsothermBand.
    return viewer()->isothermBand();
}

void ViewerPlugin::setPixelGrid(bool on)
{
    viewer()->setPixelGrid(on);
}

void ViewerPlugin::setShowSpots(bool on)
{
    viewer()->setShowSpots(on);
}

void ViewerPlugin::zoomIn()
{
    viewer()->zoomIn();
}

void ViewerPlugin::zoomOut()
{
    viewer()->zoomOut();
}

void ViewerPlugin::zoomToFit()
{
    viewer()->zoomToFit();
}

void ViewerPlugin::zoomOneToOne()
{
    viewer()->zoomOneToOne();
}

QWidget* ViewerPlugin::analysisPanel()
{
    return viewer()->analysisPanel();
}
