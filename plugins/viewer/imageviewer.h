#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

#include "displayrange.h"
#include "iimagefile.h"
#include "isotherm.h"
#include "pictureanalysis.h"
#include "iimageviewer.h"
#include "shapegeometry.h"
#include "viewtransform.h"
#include "zoomstate.h"

class MeasurementShape;
class QScrollBar;

// The thermal image viewer: shows one shot through the display range, lets the user draw
// measurement shapes on it and reports their statistics and the temperature under the mouse.
// The plug-in hands this frame out as the viewer's object(); it emits the viewer's signals.
class ImageViewer : public QFrame
{
    Q_OBJECT
    // The palette the picture is shown in (a name of Palettes::names()); "camera" by default.
    Q_PROPERTY(QString paletteName READ paletteName WRITE setPaletteName NOTIFY viewSettingsChanged)
    Q_PROPERTY(QStringList paletteNames READ paletteNames CONSTANT)
    // Lines between the picture pixels from ZoomState::gridZoom on.
    Q_PROPERTY(bool pixelGrid READ pixelGrid WRITE setPixelGrid NOTIFY viewSettingsChanged)
    // View pixels per picture pixel now, and whether the picture is fitted into the view.
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(bool zoomFitted READ zoomFitted NOTIFY zoomChanged)
    // Marks on the picture's hottest and coldest pixel, and on the selected shape's hottest.
    Q_PROPERTY(bool showSpots READ showSpots WRITE setShowSpots NOTIFY viewSettingsChanged)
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

    QString paletteName() const { return m_paletteName; }
    static QStringList paletteNames();
    void setPaletteName(const QString& name); // an unknown name is ignored
    bool pixelGrid() const { return m_pixelGrid; }
    void setPixelGrid(bool on);

    double zoom() const;
    bool zoomFitted() const { return m_zoom.isFit(); }
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    // One picture pixel per (logical) screen pixel.
    void zoomOneToOne();
    // Exactly zoom view pixels per picture pixel about the middle of the view.
    void zoomTo(double zoom);

    // The shapes of the shown shot as plain records, in drawing order, so the program can keep
    // them with the shot.
    QVector<ShapeRecord> shapeRecords() const;
    // Adds a shape from such a record as if it had been drawn (reported with shapeParamUpdate),
    // then gives it the record's name and leaves it unselected. Null, and nothing added, without
    // a shot or for a shape that does not lie wholly on the shown picture.
    MeasurementShape* addShapeRecord(const ShapeRecord& record);
    // The shown palette's 256 colours, the coldest first; empty without a shot.
    QVector<QRgb> paletteTable() const;
    // The isotherm as typed, in Celsius, so the program can keep it with a shot.
    IsothermRecord isothermRecord() const;
    // Sets the isotherm from such a record as if typed in the analysis panel; an unknown mode is
    // ignored, an invalid colour keeps the one shown.
    void setIsothermRecord(const IsothermRecord& record);
    // Where the isotherm lies on the scale of the range while it holds levels of the shown shot,
    // so the report can mark it on its colour scale (see ScaleBand).
    IsothermBand isothermBand() const;
    bool showSpots() const { return m_showSpots; }
    void setShowSpots(bool on);

    // The panel of profile, histogram and isotherm, made on the first call and handed out
    // without a parent for the program to place; it follows this viewer.
    QWidget* analysisPanel();

    // What the analysis tools read, in the display unit. All empty without a shot, and
    // without temperatures to read (temperaturesUsable() false).
    bool temperaturesUsable() const;
    QString unitText() const;
    // The isotherm's rule as the picture's legend shows it ("≥ 35.0 ℃"); empty while it is off.
    QString isothermLegend() const;
    PictureAnalysis::Spots spots() const;
    // The hottest pixel of the selected rectangle, circle or line.
    PictureAnalysis::Spot selectedShapeHottest() const;
    // The selected line's profile; empty unless a line is selected.
    QVector<PictureAnalysis::ProfilePoint> selectedProfile() const;
    // The histogram of the selected shape, else of the whole picture.
    QVector<PictureAnalysis::HistogramBin> selectedHistogram() const;
    // The selected shape's name, or empty when the histogram is the whole picture's.
    QString selectedShapeName() const;
    // The temperature a level stands for (the display range's ends).
    double levelTemperature(int level) const;
    // Marks the pixel of point index of the selected line's profile; -1 for none.
    void setProfileMarker(int index);

    // The isotherm from typed values in the display unit; they are kept (in Celsius) for the
    // next shots and unit changes and applied to each shot's levels.
    void setIsotherm(Isotherm::Mode mode, double low, double high, const QColor& colour);
    Isotherm isotherm() const { return m_isotherm; }
    QColor isothermColour() const { return m_isothermColour; }
    // Pixels inside the isotherm, and of the whole picture.
    int isothermCount() const;
    int pictureCount() const { return m_census.total; }

    // Where the picture lies in the frame now.
    ViewTransform viewTransform() const;
    // The part of the frame the picture is shown in: the contents less the scroll bars.
    QRect pictureArea() const;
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
    void zoomChanged();
    void viewSettingsChanged();
    // What the analysis tools show may have changed: shot, unit, range, selection, a shape.
    void analysisChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void onFileUnitChanged(int unit);
    void onShapeNameChanged();
    void onScrolled();

private:
    enum class Drag {
        None,
        Create,
        Move,
        Pan,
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
    void restoreToolCursor();
    std::optional<ShapeGeometry> dragPreview() const;
    void paintOverlay(QPainter& painter, const ViewTransform& view, bool forReport) const;
    void paintPixelGrid(QPainter& painter, const ViewTransform& view) const;
    void paintMarks(QPainter& painter, const ViewTransform& view, bool forReport) const;
    QString temperatureText(double temperature) const;
    void rebuildIsotherm();
    void recolour();
    void zoomStep(int steps, QPointF anchor);
    void zoomed();
    void updateScrollBars();

    IImageFile* m_file = nullptr;
    QMetaObject::Connection m_unitConnection;
    DisplayRange m_range;
    QImage m_picture; // the levels through the range, picture size
    QImage m_scaled; // the visible part of m_picture scaled for the frame, made on demand
    QRect m_scaledTarget; // where m_scaled was made for
    QRect m_scaledVisible;
    QString m_paletteName;
    bool m_pixelGrid = false;
    ZoomState m_zoom;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
    bool m_updatingScrollBars = false;
    bool m_spaceHeld = false;
    QPoint m_panLast;
    int m_wheelRemainder = 0;
    bool m_showSpots = false;
    PictureAnalysis::LevelCensus m_census; // of the shown shot's levels
    int m_profileMarker = -1;
    QPointer<QWidget> m_analysisPanel;
    Isotherm::Mode m_isothermMode = Isotherm::Mode::Off;
    double m_isothermLowC = 0.0; // typed, in Celsius
    double m_isothermHighC = 0.0;
    QColor m_isothermColour = QColor(Isotherm::defaultColour());
    Isotherm m_isotherm; // on the shown shot's levels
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
