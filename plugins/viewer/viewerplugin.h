/*
 * Joins two viewer interfaces in one QObject, so a host holding the plug-in's instance can reach
 * either with qobject_cast. The overrides share one frame, held in m_viewer and obtained through
 * viewer().
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QtPlugin>

#include "iimageviewer.h"

// Pointers are all this header needs, so the widget's own header is included only in the source
// file.
class ImageViewer;

// The viewer plug-in's root instance. It answers IImageViewer and IImageViewer2 and hands out
// the viewer frame, made on first use so the plug-in can be loaded and cast before any widget
// may exist.
class ViewerPlugin : public QObject, public IImageViewer, public IImageViewer2
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.qv.ImageViewer" FILE "viewer.json")
    Q_INTERFACES(IImageViewer IImageViewer2)
public:
    explicit ViewerPlugin(QObject* parent = nullptr);
    // Leaves the frame alone once it has a parent, because the parent deletes it.
    ~ViewerPlugin() override;

    QObject* object() override;
    IImageFile* imageFile() override;
    void setImageFile(IImageFile* file) override;
    void setTool(int tool) override;
    void setRange(int minV, int maxV) override;
    void removeAllShapes() override;
    QColor shapeColor() override;
    void setShapeColor(const QColor& c) override;
    void selectShape(const QObject* shape) override;
    const QObject* currentShape() override;
    void removeSelectedShape() override;
    QList<QObject*> shapes() override;
    const QPixmap& viewPixmap() override;

    QVector<ShapeRecord> shapeRecords() override;
    QObject* addShapeRecord(const ShapeRecord& record) override;
    QVector<QRgb> paletteTable() override;
    QStringList paletteNames() override;
    QString paletteName() override;
    void setPaletteName(const QString& name) override;
    IsothermRecord isothermRecord() override;
    void setIsothermRecord(const IsothermRecord& isotherm) override;
    IsothermBand isothermBand() override;
    void setPixelGrid(bool on) override;
    void setShowSpots(bool on) override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomToFit() override;
    void zoomOneToOne() override;
    QWidget* analysisPanel() override;

private:
    // Use this instead of m_viewer, which is null before first use and after the frame is deleted.
    ImageViewer* viewer();

    // Clears itself when a parent window deletes the frame, which keeps the destructor from
    // deleting it twice.
    QPointer<ImageViewer> m_viewer;
};
