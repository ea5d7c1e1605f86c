#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <optional>

#include "displayrange.h"
#include "iimagefile.h"
#include "iimageviewer.h"
#include "shapegeometry.h"
#include "viewtransform.h"

class MeasurementShape;

// The thermal image viewer: shows one shot through the display range, lets the user draw
// measurement shapes on it and reports their statistics and the temperature under the mouse.
// The plug-in hands this frame out as the viewer's object(); it emits the viewer's signals.
class ImageViewer : public QFrame
{
    Q_OBJECT
public:
    enum Tool {
        SelectTool = 0,
        DotTool = 1,
        LineTool = 2,
        RectangleTool = 3,
        CircleTool = 4,
    };

    explicit ImageViewer(QWidget* parent = nullptr);
    ~ImageViewer() override;

    IImageFile* imageFile() const { return m_file; }
    // Shows the file (loading it when needed; one that does not load counts as none), drops
    // every shape of the previous shot, resets the display range and reports fileUpdated.
    void setImageFile(IImageFile* file);

    int tool() const { return m_tool; }
    void setTool(int tool); // unknown numbers are ignored

    DisplayRange range() const { return m_range; }
    void setRange(int minV, int maxV);

    QColor shapeColor() const { return m_shapeColor; }
    void setShapeColor(const QColor& colour); // an invalid colour is ignored

    void removeAllShapes();
    void selectShape(const QObject* shape); // null or a foreign object clears the selection
    const QObject* currentShape() const;
    void removeSelectedShape();
    QList<QObject*> shapes() const;

    // The shot as shown (display range, shapes and their names) at twice the picture's size;
    // null when no shot is shown. Valid until the next change of the view.
    const QPixmap& viewPixmap();

    // Where the picture lies in the frame now.
    ViewTransform viewTransform() const;
    // The picture through the display range, one pixel per picture pixel.
    QImage picture() const { return m_picture; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void shapeParamUpdate(QObject* shape, SelParam* param);
    void fileUpdated(IImageFile* file);
    void selectedShape(const QObject* shape);
    void cursorInfo(const QPoint& cursor, double temper, const QString& unit);
    void removedShape(const QObject* shape);
    void updateUnit(int unit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onFileUnitChanged(int unit);
    void onShapeNameChanged();

private:
    enum class Drag {
        None,
        Create,
        Move,
    };

    QSize pictureSize() const;
    const QVector<double>* displayTemps() const;
    void measure(MeasurementShape* shape) const;
    void addShape(const ShapeGeometry& geometry);
    void removeShape(MeasurementShape* shape);
    void dropAllShapes();
    void cancelDrag();
    void viewChanged();
    void updateCursorShape(QPoint pos);
    std::optional<ShapeGeometry> dragPreview() const;
    void paintOverlay(QPainter& painter, const ViewTransform& view, bool forReport) const;

    IImageFile* m_file = nullptr;
    QMetaObject::Connection m_unitConnection;
    DisplayRange m_range;
    QImage m_picture; // the levels through the range, picture size
    QImage m_scaled; // m_picture scaled for the frame, made on demand
    QPixmap m_viewPixmap;
    bool m_viewPixmapValid = false;

    int m_tool = DotTool;
    QColor m_shapeColor = Qt::red;
    QList<MeasurementShape*> m_shapes;
    MeasurementShape* m_selected = nullptr;

    Drag m_drag = Drag::None;
    QPoint m_dragStart; // picture pixels
    QPoint m_dragCurrent;
    ShapeGeometry m_moveOrigin;
};
