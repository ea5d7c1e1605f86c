/*
 * Shows one thermal shot and lets the user zoom and pan it and draw, select and move measurement
 * shapes on it. A new shot, palette, range, unit or isotherm goes through recolour, which turns
 * levels into the picture; painting scales that picture and lays shapes and marks on top. Two
 * results are cached, the scaled picture for the screen and the report pixmap, and a change that
 * affects one has to drop it. The mouse handlers share one drag state, which decides what a move
 * or release means. The analysis panel reads its profile, histogram and isotherm from here and is
 * told through analysisChanged.
 */
#include "imageviewer.h"

#include "analysispanel.h"
#include "calibrationline.h"
#include "markpainter.h"
#include "measurementshape.h"
#include "palettes.h"
#include "temperaturetext.h"
#include "temperatureunit.h"
#include "shapepainter.h"
#include "shapestats.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {
const QColor background(38, 40, 43);

// A record the viewer can show: levels, temperatures and palette fill the picture.
bool isDisplayable(const ThermalImageData& data)
{
    // Multiplied in 64 bits so that large dimensions cannot overflow an int. The sizes must match
    // exactly, because later code reads temperatures at y * width + x without checking again.
    const qint64 n = qint64(data.width) * data.height;
    return data.width > 0 && data.height > 0 && data.levels.size() == n && data.tempsC.size() == n
        && data.tempsF.size() == n && data.paletteColors.size() == 256;
}

ShapePainter::Look lookOf(bool selected)
{
    return selected ? ShapePainter::Look::Selected : ShapePainter::Look::Normal;
}
}

ImageViewer::ImageViewer(QWidget* parent)
    : QFrame(parent)
{
    // Registered by name so these pointer types can be carried as signal arguments through
    // connections that look types up by name.
    qRegisterMetaType<SelParam*>("SelParam*");
    qRegisterMetaType<IImageFile*>("IImageFile*");
    // Without tracking, moves arrive only while a button is held, and neither cursorInfo nor the
    // hover cursor would follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // Qt then does not clear the widget before painting, so paintEvent has to fill the whole area
    // itself, margins included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_paletteName = Palettes::defaultName();
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : { m_hScroll, m_vScroll }) {
        bar->hide();
        // The bars must not take the focus, or Space, Delete and Escape would no longer reach the
        // viewer.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setCursor(Qt::ArrowCursor);
        connect(bar, &QScrollBar::valueChanged, this, &ImageViewer::onScrolled);
    }
}

ImageViewer::~ImageViewer()
{
    // The panel lives in the program's window but reads this viewer: it goes with it.
    delete m_analysisPanel.data();
    // The shapes go with the viewer; nobody can ask for their rows any more.
    disconnect(m_unitConnection);
    // Deleted directly instead of through removeShape, so no removedShape signal goes out while
    // the viewer is being taken apart.
    qDeleteAll(m_shapes);
}

QSize ImageViewer::sizeHint() const
{
    return QSize(640, 480);
}

QSize ImageViewer::minimumSizeHint() const
{
    return QSize(160, 120);
}

QSize ImageViewer::pictureSize() const
{
    return m_picture.size();
}

// The part of the widget left for the picture once the scroll bars it needs are taken off. A
// fitted picture needs none and gets the whole contents.
QRect ImageViewer::pictureArea() const
{
    const QRect contents = contentsRect();
    if (m_zoom.isFit() || m_picture.isNull())
        return contents;
    // A bar where the zoomed picture is wider (or taller) than the room left beside the other.
    const int barWidth = m_vScroll->sizeHint().width();
    const int barHeight = m_hScroll->sizeHint().height();
    const QSize zoomedSize
        = ViewTransform::zoomed(pictureSize(), contents, m_zoom.zoom(pictureSize(), contents), {})
              .target()
              .size();
    // Each bar takes room from the other direction, so one may call for the other. With contents
    // of 400 x 300, bars 16 thick and a zoomed picture of 390 x 320, the height needs a bar; that
    // leaves 384 across, less than 390, so the second bar comes too and the area is 384 x 284.
    bool across = zoomedSize.width() > contents.width();
    bool down = zoomedSize.height() > contents.height();
    across = across || (down && zoomedSize.width() > contents.width() - barWidth);
    down = down || (across && zoomedSize.height() > contents.height() - barHeight);
    return contents.adjusted(0, 0, down ? -barWidth : 0, across ? -barHeight : 0);
}

// Worked out anew on each call from the zoom, the picture's size and the area, so a copy is out of
// date after any zoom, pan or resize.
ViewTransform ImageViewer::viewTransform() const
{
    return m_zoom.transform(pictureSize(), pictureArea());
}

double ImageViewer::zoom() const
{
    return m_zoom.zoom(pictureSize(), pictureArea());
}

QStringList ImageViewer::paletteNames()
{
    return Palettes::names();
}

void ImageViewer::setPaletteName(const QString& name)
{
    if (!Palettes::isKnown(name) || name == m_paletteName)
        return;
    m_paletteName = name;
    recolour();
    emit viewSettingsChanged();
}

void ImageViewer::setShowSpots(bool on)
{
    if (on == m_showSpots)
        return;
    m_showSpots = on;
    // The spots are painted into the report pixmap as well, so it has to be built again.
    m_viewPixmapValid = false;
    update();
    emit viewSettingsChanged();
}

// Made on the first call and without a parent, so the caller can place it in its own window; the
// destructor deletes it.
QWidget* ImageViewer::analysisPanel()
{
    if (!m_analysisPanel)
        m_analysisPanel = new AnalysisPanel(this);
    return m_analysisPanel;
}

bool ImageViewer::temperaturesUsable() const
{
    const QVector<double>* temps = displayTemps();
    return temps && PictureAnalysis::temperaturesUsable(*temps);
}

QString ImageViewer::unitText() const
{
    return m_file ? m_file->data()->unitText : QString();
}

QString ImageViewer::temperatureText(double temperature) const
{
    return kelvo::temperatureText(temperature, QLocale()) + unitText();
}

// Works from the level counts taken when the shot was set, so only the temperatures depend on the
// unit.
PictureAnalysis::Spots ImageViewer::spots() const
{
    if (!temperaturesUsable())
        return {};
    return PictureAnalysis::spots(m_census, *displayTemps(), pictureSize().width());
}

PictureAnalysis::Spot ImageViewer::selectedShapeHottest() const
{
    // A dot is left out because it covers a single pixel, which would only be marked a second
    // time.
    if (!m_selected || m_selected->geometry().kind == ShapeKind::Dot || !temperaturesUsable())
        return {};
    return PictureAnalysis::hottestOf(
        ShapeMath::coveredPixels(m_selected->geometry(), pictureSize()), *displayTemps(),
        pictureSize().width());
}

// The index the profile marker uses counts in this list. A line being drawn goes before the
// selected one; a selected line that is being moved gives its current place, as its geometry
// changes with the mouse.
QVector<PictureAnalysis::ProfilePoint> ImageViewer::selectedProfile() const
{
    if (!temperaturesUsable())
        return {};
    // A line being drawn is profiled as it is drawn, before the release makes it a shape.
    const std::optional<ShapeGeometry> drawn = dragPreview();
    if (drawn && drawn->kind == ShapeKind::Line)
        return PictureAnalysis::profile(*drawn, *displayTemps(), pictureSize());
    if (!m_selected || m_selected->geometry().kind != ShapeKind::Line)
        return {};
    return PictureAnalysis::profile(m_selected->geometry(), *displayTemps(), pictureSize());
}

QVector<PictureAnalysis::HistogramBin> ImageViewer::selectedHistogram() const
{
    if (!temperaturesUsable())
        return {};
    if (!m_selected)
        return PictureAnalysis::histogram(m_census, *displayTemps());
    // The stored census covers the whole picture, so a shape's pixels are counted afresh on each
    // call, also during a move.
    const PictureAnalysis::LevelCensus census = PictureAnalysis::census(m_file->data()->levels,
        pictureSize().width(), ShapeMath::coveredPixels(m_selected->geometry(), pictureSize()));
    return PictureAnalysis::histogram(census, *displayTemps());
}

QString ImageViewer::selectedShapeName() const
{
    return m_selected ? m_selected->name() : QString();
}

double ImageViewer::levelTemperature(int level) const
{
    if (!m_file)
        return 0.0;
    // The mask keeps the level within 0 to 255, the range of the palette's 256 entries.
    return kelvo::CalibrationLine(*m_file->data()).temperatureAt(level & 255, m_file->unit());
}

void ImageViewer::setProfileMarker(int index)
{
    if (index == m_profileMarker)
        return;
    m_profileMarker = index;
    // Only a repaint: analysisChanged would make the panel refill its chart and clear the dot that
    // belongs to this very marker.
    update();
}

// Takes the thresholds in the shown unit and keeps them in Celsius, so they survive a change of
// unit: 86 for a shot in Fahrenheit is stored as 30. Without a shot they are taken as Celsius.
void ImageViewer::setIsotherm(Isotherm::Mode mode, double low, double high, const QColor& colour)
{
    const bool fahrenheit = m_file && kelvo::isFahrenheit(m_file->unit());
    const auto toCelsius
        = [fahrenheit](double t) { return fahrenheit ? kelvo::celsiusFromFahrenheit(t) : t; };
    m_isothermMode = mode;
    m_isothermLowC = toCelsius(low);
    m_isothermHighC = toCelsius(high);
    // An invalid colour means "keep the present one".
    if (colour.isValid())
        m_isothermColour = colour;
    // The order matters: recolour paints the isotherm built here, and listeners must find both
    // finished when the signals go out.
    rebuildIsotherm();
    recolour();
    emit analysisChanged();
    emit viewSettingsChanged();
}

// Depends on the file, its unit, the mode and the thresholds, so it has to run after a change to
// any of them. It does not touch the picture; the callers run recolour next.
void ImageViewer::rebuildIsotherm()
{
    if (!m_file || m_isothermMode == Isotherm::Mode::Off) {
        m_isotherm = Isotherm();
        return;
    }
    const int unit = m_file->unit();
    // Thresholds and level temperatures must be given in the same unit, or the comparison between
    // them means nothing.
    m_isotherm = Isotherm(m_isothermMode, kelvo::inUnit(m_isothermLowC, unit),
        kelvo::inUnit(m_isothermHighC, unit),
        kelvo::CalibrationLine(*m_file->data()).levelTemperatures(unit));
}

// Adds up the census by level instead of walking over the pixels, so it costs the same for any
// picture size.
int ImageViewer::isothermCount() const
{
    return m_isotherm.isActive() ? m_isotherm.count(m_census.counts) : 0;
}

void ImageViewer::setPixelGrid(bool on)
{
    if (on == m_pixelGrid)
        return;
    // The grid is drawn on the screen only, so the report pixmap stays valid here.
    m_pixelGrid = on;
    update();
    emit viewSettingsChanged();
}

// The one place that makes m_picture: palette, then the display range, then the isotherm, then the
// pixels. Range, isotherm and file have to be up to date before the call. Without a file the
// picture becomes null, which the zoom and paint code takes as "nothing to show".
void ImageViewer::recolour()
{
    if (m_file) {
        const ThermalImageData& data = *m_file->data();
        const QVector<QRgb> table = Palettes::table(m_paletteName, data.paletteColors);
        QVector<QRgb> colours
            = DisplayColours::levelColours(table, m_range, kelvo::LevelOrder(data));
        // Painted after the range was applied, so the isotherm's colour replaces the palette's for
        // the levels it holds.
        m_isotherm.paint(colours, m_isothermColour.rgb());
        m_picture = DisplayColours::picture(data, colours);
    } else {
        m_picture = QImage();
    }
    viewChanged();
}

void ImageViewer::zoomStep(int steps, QPointF anchor)
{
    if (m_picture.isNull())
        return;
    // Noted before the zoom changes, as the old transform is needed to tell which picture point
    // lies under the anchor.
    const QPointF point = viewTransform().toPicture(anchor);
    m_zoom.zoomBy(steps, pictureSize(), pictureArea(), anchor);
    // Scroll bars may have come or gone with the zoom: the point stays under the anchor in the
    // area that is left.
    m_zoom.placeAt(point, anchor, pictureSize(), pictureArea());
    zoomed();
}

void ImageViewer::zoomIn()
{
    zoomStep(1, QRectF(pictureArea()).center());
}

void ImageViewer::zoomOut()
{
    zoomStep(-1, QRectF(pictureArea()).center());
}

void ImageViewer::zoomToFit()
{
    m_zoom.fit();
    zoomed();
}

void ImageViewer::zoomOneToOne()
{
    zoomTo(1.0);
}

void ImageViewer::zoomTo(double zoom)
{
    if (m_picture.isNull())
        return;
    m_zoom.zoomTo(zoom, pictureSize(), pictureArea(), QRectF(pictureArea()).center());
    zoomed();
}

// The common end of a zoom change: callers alter m_zoom first, then this settles the position, the
// scroll bars and the scaled cache, and reports it.
void ImageViewer::zoomed()
{
    // The area may have lost or gained scroll bars: settle the place in the area it has now.
    if (!m_zoom.isFit()) {
        const QRect area = pictureArea();
        m_zoom.centreOn(m_zoom.transform(pictureSize(), area).centre(), pictureSize(), area);
    }
    updateScrollBars();
    m_scaled = QImage();
    update();
    emit zoomChanged();
}

void ImageViewer::updateScrollBars()
{
    const QRect area = pictureArea();
    const ViewTransform view = viewTransform();
    const QRect contents = contentsRect();
    // Setting a range or value makes a bar emit valueChanged; the flag stops onScrolled from
    // panning the picture while the bars are half updated.
    m_updatingScrollBars = true;
    const bool across = !m_zoom.isFit() && !view.isNull() && view.target().width() > area.width();
    const bool down = !m_zoom.isFit() && !view.isNull() && view.target().height() > area.height();
    if (across) {
        // QRect's bottom is the last row inside it. With contents 300 high from 0 and a bar of 16,
        // the area ends at 283, so the bar starts at 284 and is 299 - 283 = 16 high.
        m_hScroll->setGeometry(contents.x(), area.bottom() + 1, area.width(),
            contents.bottom() - area.bottom());
        m_hScroll->setRange(0, view.target().width() - area.width());
        m_hScroll->setPageStep(area.width());
        m_hScroll->setSingleStep(std::max(1, int(view.scale())));
        // The value is how much of the picture lies hidden to the left: with the area at 0 and the
        // picture starting at -120 it is 120.
        m_hScroll->setValue(area.x() - view.target().x());
    }
    if (down) {
        m_vScroll->setGeometry(area.right() + 1, contents.y(), contents.right() - area.right(),
            area.height());
        m_vScroll->setRange(0, view.target().height() - area.height());
        m_vScroll->setPageStep(area.height());
        m_vScroll->setSingleStep(std::max(1, int(view.scale())));
        m_vScroll->setValue(area.y() - view.target().y());
    }
    m_hScroll->setVisible(across);
    m_vScroll->setVisible(down);
    m_updatingScrollBars = false;
}

// The reverse of updateScrollBars: it turns the bars' values back into a place for the picture.
// The bars are not updated again, since they already stand where the user put them.
void ImageViewer::onScrolled()
{
    if (m_updatingScrollBars || m_zoom.isFit())
        return;
    const ViewTransform view = viewTransform();
    if (view.isNull())
        return;
    // Move the picture so that its scrolled-to part starts at the area's edge.
    const QRect area = pictureArea();
    const QPoint wantedTopLeft(area.x() - (m_hScroll->isVisible() ? m_hScroll->value() : 0),
        area.y() - (m_vScroll->isVisible() ? m_vScroll->value() : 0));
    // With the area at 0, a bar moved to 120 and the picture at -100, the wanted place is -120 and
    // the pan is -20.
    const QPoint delta = m_hScroll->isVisible() || m_vScroll->isVisible()
        ? wantedTopLeft - view.target().topLeft()
        : QPoint();
    m_zoom.panBy(QPointF(delta), pictureSize(), area);
    m_scaled = QImage();
    update();
}

// Unit 0 selects the Celsius values and any other the Fahrenheit ones. The pointer leads into the
// file's own data, so it is good only as long as the file and its unit stay; without a file it is
// null.
const QVector<double>* ImageViewer::displayTemps() const
{
    if (!m_file)
        return nullptr;
    const ThermalImageData* data = m_file->data();
    return m_file->unit() == 0 ? &data->tempsC : &data->tempsF;
}

// A file that fails to load or whose record does not fit together counts as none: the viewer
// empties itself and fileUpdated carries null.
void ImageViewer::setImageFile(IImageFile* file)
{
    // Drag and shapes go while the old file is still set, because listeners may read a shape and
    // the viewer as they hear of its removal.
    cancelDrag();
    dropAllShapes();
    disconnect(m_unitConnection);
    m_unitConnection = QMetaObject::Connection();

    if (file && !(file->load() && isDisplayable(*file->data())))
        file = nullptr;
    // Taken now, as recolour below replaces the picture whose size this is.
    const QSize previousSize = pictureSize();
    m_file = file;
    m_range = DisplayRange();
    // Levels do not depend on unit, palette or range, so one count lasts as long as the shot does.
    m_census = file ? PictureAnalysis::census(file->data()->levels) : PictureAnalysis::LevelCensus();
    m_profileMarker = -1;
    rebuildIsotherm();
    recolour();
    if (file && file->object()) {
        // Connected by signal name because the file is known here only as an interface that hands
        // out a plain QObject. The connection is kept so the next shot can cut it.
        m_unitConnection
            = connect(file->object(), SIGNAL(updateUnit(int)), this, SLOT(onFileUnitChanged(int)));
    }
    // The zoom stays for the next shot of the same size, so shots can be compared at one place.
    if (pictureSize() != previousSize)
        m_zoom.fit();
    zoomed();
    // The signals come last, when picture, census, isotherm and zoom all belong to the new shot.
    emit fileUpdated(m_file);
    emit analysisChanged();
}

void ImageViewer::setTool(int tool)
{
    if (tool < SelectTool || tool > CircleTool)
        return;
    // A shape being drawn takes its kind from m_tool, so the drag must end before the tool
    // changes.
    cancelDrag();
    m_tool = tool;
    setCursor(tool == SelectTool ? Qt::ArrowCursor : Qt::CrossCursor);
}

void ImageViewer::setRange(int minV, int maxV)
{
    // Normalised before the comparison, so a pair that amounts to the present range causes no
    // repaint and no signal.
    const DisplayRange range = DisplayRange::normalized(minV, maxV);
    if (range == m_range)
        return;
    m_range = range;
    recolour();
    emit analysisChanged();
}

void ImageViewer::setShapeColor(const QColor& colour)
{
    if (!colour.isValid() || colour == m_shapeColor)
        return;
    m_shapeColor = colour;
    m_viewPixmapValid = false;
    update();
}

void ImageViewer::removeAllShapes()
{
    cancelDrag();
    dropAllShapes();
    m_viewPixmapValid = false;
    update();
}

// Looks the object up in the list by its address alone, so null or an object that is not one of
// the shapes clears the selection. It does not emit selectedShape; the mouse handler does, so a
// listener of that signal can call this without starting a loop.
void ImageViewer::selectShape(const QObject* shape)
{
    MeasurementShape* found = nullptr;
    for (MeasurementShape* s : qAsConst(m_shapes)) {
        if (s == shape)
            found = s;
    }
    if (found == m_selected)
        return;
    m_selected = found;
    // The marker counts points of the line selected before and would land on an unrelated pixel of
    // the new one.
    m_profileMarker = -1;
    update();
    emit analysisChanged();
}

const QObject* ImageViewer::currentShape() const
{
    return m_selected;
}

void ImageViewer::removeSelectedShape()
{
    if (!m_selected)
        return;
    // Ends a move first, so the shape is back at its starting place when listeners hear of its
    // removal.
    cancelDrag();
    removeShape(m_selected);
    m_viewPixmapValid = false;
    update();
}

QList<QObject*> ImageViewer::shapes() const
{
    QList<QObject*> list;
    list.reserve(m_shapes.size());
    for (MeasurementShape* s : m_shapes)
        list.append(s);
    return list;
}

// The picture with its overlay at twice its size, for instance 320 x 240 for 160 x 120. It is
// built on demand and kept until something sets m_viewPixmapValid to false; the reference shows
// the new content after the next rebuild.
const QPixmap& ImageViewer::viewPixmap()
{
    if (m_viewPixmapValid)
        return m_viewPixmap;
    m_viewPixmapValid = true;
    if (m_picture.isNull()) {
        m_viewPixmap = QPixmap();
        return m_viewPixmap;
    }
    const QSize size = pictureSize() * 2;
    const ViewTransform view(pictureSize(), QRect(QPoint(0, 0), size));
    QImage image = view.scaled(m_picture);
    {
        // The block ends the painter before the image is converted below.
        QPainter painter(&image);
        paintOverlay(painter, view, true);
    }
    m_viewPixmap = QPixmap::fromImage(image);
    return m_viewPixmap;
}

// Changes the shape's record, not the viewer. Without a file the record is reset to an empty one.
void ImageViewer::measure(MeasurementShape* shape) const
{
    const QVector<double>* temps = displayTemps();
    shape->setStats(
        temps ? ShapeStats::measure(shape->geometry(), *temps, pictureSize()) : SelParam());
}

void ImageViewer::addShape(const ShapeGeometry& geometry)
{
    MeasurementShape* shape = MeasurementShape::create(geometry, this);
    // Measured before shapeParamUpdate goes out, so listeners get a finished record.
    measure(shape);
    connect(shape, &MeasurementShape::nameChanged, this, &ImageViewer::onShapeNameChanged);
    m_shapes.append(shape);
    // The new shape becomes the selection, so profile and histogram turn to it at once.
    m_selected = shape;
    m_profileMarker = -1;
    m_viewPixmapValid = false;
    update();
    emit shapeParamUpdate(shape, shape->param());
    emit analysisChanged();
}

void ImageViewer::removeShape(MeasurementShape* shape)
{
    // Listeners read the shape and its record while they hear of it; it goes only afterwards.
    emit removedShape(shape);
    // A listener may have removed it meanwhile (by calling back into the viewer).
    if (!m_shapes.removeOne(shape))
        return;
    // Cleared before the delete and before analysisChanged, whose listeners ask for the selected
    // shape again.
    if (m_selected == shape)
        m_selected = nullptr;
    delete shape;
    emit analysisChanged();
}

// Takes the first shape again and again instead of iterating, because a listener of removedShape
// may itself remove shapes and change the list.
void ImageViewer::dropAllShapes()
{
    while (!m_shapes.isEmpty())
        removeShape(m_shapes.first());
    m_selected = nullptr;
}

// Each kind of drag ends differently: a pan keeps the place it has reached, a move puts the shape
// back where it started, and a shape being drawn is dropped.
void ImageViewer::cancelDrag()
{
    if (m_drag == Drag::Pan) {
        m_drag = Drag::None;
        return;
    }
    if (m_drag == Drag::Move && m_selected)
        m_selected->setGeometry(m_moveOrigin);
    if (m_drag != Drag::None)
        update();
    m_drag = Drag::None;
}

// For a change of the picture itself: both cached images are made from it, so both go.
void ImageViewer::viewChanged()
{
    m_scaled = QImage();
    m_viewPixmapValid = false;
    update();
}

void ImageViewer::onFileUnitChanged(int unit)
{
    // Every record holds the new unit before anyone hears of the change.
    const QList<MeasurementShape*> shapes = m_shapes;
    for (MeasurementShape* shape : shapes)
        measure(shape);
    // The isotherm keeps its typed temperatures, shown in the new unit.
    rebuildIsotherm();
    // Needed although levels and range are unchanged, because the isotherm's level set was rebuilt
    // and is part of the picture.
    recolour();
    // Walks over a copy, since a listener may remove shapes in between. A removed one is deleted
    // by then, so its pointer is only looked up in the live list and not followed.
    for (MeasurementShape* shape : shapes) {
        if (m_shapes.contains(shape))
            emit shapeParamUpdate(shape, shape->param());
    }
    emit updateUnit(unit);
    emit analysisChanged();
}

void ImageViewer::onShapeNameChanged()
{
    m_viewPixmapValid = false;
    update();
}

// Empty unless a shape is being drawn, and also when fromDrag makes no shape of the two points.
// The cast needs the tool numbers and ShapeKind to agree.
std::optional<ShapeGeometry> ImageViewer::dragPreview() const
{
    if (m_drag != Drag::Create)
        return std::nullopt;
    return ShapeMath::fromDrag(ShapeKind(m_tool), m_dragStart, m_dragCurrent, pictureSize());
}

// Draws the spots and the point hovered in the profile chart. A report gets only the picture's
// hottest and coldest spot; marks that depend on selection or mouse stay on the screen.
void ImageViewer::paintMarks(QPainter& painter, const ViewTransform& view, bool forReport) const
{
    if (m_showSpots) {
        const PictureAnalysis::Spots found = spots();
        // On a flat shot the hottest and the coldest pixel are one: the marks stand side by
        // side, with one tag, as the two temperatures are the same.
        const bool onePixel = found.coldest.found && found.hottest.found
            && found.coldest.pixel == found.hottest.pixel;
        if (found.coldest.found) {
            MarkPainter::paint(painter, view, found.coldest.pixel, MarkPainter::Kind::Coldest,
                onePixel ? QString() : temperatureText(found.coldest.temperature), Qt::red,
                onePixel ? MarkPainter::Side::Left : MarkPainter::Side::Centre);
        }
        if (found.hottest.found) {
            MarkPainter::paint(painter, view, found.hottest.pixel, MarkPainter::Kind::Hottest,
                temperatureText(found.hottest.temperature), Qt::red,
                onePixel ? MarkPainter::Side::Right : MarkPainter::Side::Centre);
        }
        if (!forReport) {
            const PictureAnalysis::Spot shapeHot = selectedShapeHottest();
            if (shapeHot.found) {
                MarkPainter::paint(painter, view, shapeHot.pixel, MarkPainter::Kind::ShapeHottest,
                    temperatureText(shapeHot.temperature), m_shapeColor);
            }
        }
    }
    if (!forReport && m_profileMarker >= 0) {
        const QVector<PictureAnalysis::ProfilePoint> profile = selectedProfile();
        // The marker may outlast the profile it was set for, for example when a line being drawn
        // gets shorter, so it is checked against the present length.
        if (m_profileMarker < profile.size()) {
            MarkPainter::paint(painter, view, profile.at(m_profileMarker).pixel,
                MarkPainter::Kind::ProfilePoint, QString());
        }
    }
}

void ImageViewer::paintOverlay(QPainter& painter, const ViewTransform& view, bool forReport) const
{
    for (const MeasurementShape* shape : m_shapes) {
        // A report shows all shapes alike, whatever is selected on the screen.
        const bool selected = !forReport && shape == m_selected;
        ShapePainter::paintShape(painter, shape->geometry(), view, m_shapeColor, lookOf(selected));
    }
    paintMarks(painter, view, forReport);
    // Names last, so no outline and no spot's tag runs across a name.
    for (const MeasurementShape* shape : m_shapes)
        ShapePainter::paintLabel(painter, shape->geometry(), shape->name(), view, m_shapeColor);
    if (!forReport) {
        if (const auto preview = dragPreview()) {
            ShapePainter::paintShape(
                painter, *preview, view, m_shapeColor, ShapePainter::Look::Preview);
        }
        // The isotherm's rule in the picture's corner, so the colour is explained with the
        // analysis panel closed; a report prints it on its colour scale instead.
        MarkPainter::paintLegend(painter, view, isothermLegend(), m_isothermColour);
    }
}

QString ImageViewer::isothermLegend() const
{
    if (!m_file || !m_isotherm.isActive())
        return QString();
    // The stored thresholds are turned into the file's unit, so a limit of 30 in Celsius reads
    // 86.0 for a shot in Fahrenheit.
    const int unit = m_file->unit();
    const QString low = QLocale().toString(kelvo::inUnit(m_isothermLowC, unit), 'f', 1);
    const QString high = QLocale().toString(kelvo::inUnit(m_isothermHighC, unit), 'f', 1);
    switch (m_isotherm.mode()) {
    case Isotherm::Mode::Above:
        return QStringLiteral("\u2265 %1 %2").arg(low, unitText());
    // Below uses the low threshold like Above, as both have a single limit and it comes from the
    // first field.
    case Isotherm::Mode::Below:
        return QStringLiteral("\u2264 %1 %2").arg(low, unitText());
    case Isotherm::Mode::Between: {
        // The two limits may have been typed in either order: 40 and 30 still read as 30 to 40.
        const bool ordered = m_isothermLowC <= m_isothermHighC;
        return QStringLiteral("%1 \u2013 %2 %3")
            .arg(ordered ? low : high, ordered ? high : low, unitText());
    }
    case Isotherm::Mode::Off:
        break;
    }
    return QString();
}

void ImageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = pictureArea();
    const ViewTransform view = viewTransform();
    // Only the margins beside the picture: the picture covers the rest.
    const QRegion margins = QRegion(contentsRect())
        - QRegion(m_picture.isNull() ? QRect() : view.visible())
        - QRegion(m_hScroll->isVisible() ? m_hScroll->geometry() : QRect())
        - QRegion(m_vScroll->isVisible() ? m_vScroll->geometry() : QRect());
    // This also fills the corner between two visible scroll bars, which belongs to neither of
    // them.
    for (const QRect& margin : margins)
        painter.fillRect(margin, background);
    if (!m_picture.isNull() && !view.isNull()) {
        // The scaled picture is reused while its place and visible part stay the same, so moving a
        // shape or marker does not scale again. A change of m_picture cannot be seen here; whoever
        // makes one has to reset m_scaled.
        if (m_scaled.isNull() || m_scaledTarget != view.target()
            || m_scaledVisible != view.visible()) {
            m_scaled = view.scaled(m_picture);
            m_scaledTarget = view.target();
            m_scaledVisible = view.visible();
        }
        painter.drawImage(view.visible().topLeft(), m_scaled);
        // Shapes and labels may reach beyond the picture; the clip keeps them off the scroll bars
        // and the frame.
        painter.setClipRect(area);
        if (m_pixelGrid && view.scale() >= ZoomState::gridZoom)
            paintPixelGrid(painter, view);
        paintOverlay(painter, view, false);
        painter.setClipping(false);
    }
    // Drawn last and unclipped, so nothing painted above covers it.
    drawFrame(&painter);
}

void ImageViewer::paintPixelGrid(QPainter& painter, const ViewTransform& view) const
{
    // Thin dark lines on the pixel edges: visible on light palettes, quiet on dark ones.
    const QRect visible = view.visible();
    const QPoint first = view.clampedPixelAt(visible.topLeft());
    const QPoint last = view.clampedPixelAt(visible.bottomRight());
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    // Starts one past the first visible pixel, so lines fall between pixels and not on the outer
    // border: with pixels 10 to 13 in view they are at 11, 12 and 13.
    for (int x = first.x() + 1; x <= last.x(); ++x) {
        const int vx = int(std::lround(view.toView(QPointF(x, 0)).x()));
        painter.drawLine(vx, visible.top(), vx, visible.bottom());
    }
    for (int y = first.y() + 1; y <= last.y(); ++y) {
        const int vy = int(std::lround(view.toView(QPointF(0, y)).y()));
        painter.drawLine(visible.left(), vy, visible.right(), vy);
    }
    painter.restore();
}

void ImageViewer::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A fitted picture needs nothing here: its new size shows up as a new target rectangle in
    // paintEvent. A zoomed one may need other scroll bars and a corrected place.
    if (!m_zoom.isFit())
        zoomed();
}

void ImageViewer::wheelEvent(QWheelEvent* event)
{
    if (m_picture.isNull()) {
        QFrame::wheelEvent(event);
        return;
    }
    // Whole notches of 120; finer wheels add up until they make one.
    m_wheelRemainder += event->angleDelta().y();
    // Three turns of 40 make one step. Division cuts towards zero, so -150 gives -1 step and
    // leaves -30 for the next event.
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder -= steps * 120;
    if (steps != 0)
        zoomStep(steps, event->position());
    event->accept();
}

void ImageViewer::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated releases too; only the real one may end the panning mode.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_spaceHeld = false;
        // During a pan the closed hand stays; the mouse release then picks the cursor from
        // m_spaceHeld.
        if (m_drag != Drag::Pan)
            restoreToolCursor();
        return;
    }
    QFrame::keyReleaseEvent(event);
}

void ImageViewer::focusOutEvent(QFocusEvent* event)
{
    // The release of Space would go to the widget that now has the focus, and the flag would stay
    // set.
    m_spaceHeld = false;
    QFrame::focusOutEvent(event);
}

// Decides which drag begins. Panning is tried first, so it works with any tool; then the select
// tool picks a shape, the dot tool sets one at once, and the other tools start drawing.
void ImageViewer::mousePressEvent(QMouseEvent* event)
{
    const bool panPress = event->button() == Qt::MiddleButton
        || (event->button() == Qt::LeftButton && m_spaceHeld);
    if (panPress && m_file && m_drag == Drag::None) {
        m_drag = Drag::Pan;
        m_panLast = event->pos();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton || !m_file) {
        QFrame::mousePressEvent(event);
        return;
    }
    const ViewTransform view = viewTransform();
    QPoint pixel;
    if (m_tool == SelectTool) {
        QVector<ShapeGeometry> geometries;
        for (const MeasurementShape* shape : qAsConst(m_shapes))
            geometries.append(shape->geometry());
        const int hit = ShapeHit::pick(geometries, view, event->localPos());
        if (hit < 0) {
            // The selection is changed before the signal, so a listener that asks for the current
            // shape gets the new answer.
            selectShape(nullptr);
            emit selectedShape(nullptr);
            return;
        }
        MeasurementShape* shape = m_shapes.at(hit);
        selectShape(shape);
        emit selectedShape(shape);
        m_drag = Drag::Move;
        m_dragStart = view.clampedPixelAt(event->pos());
        m_moveOrigin = shape->geometry();
        return;
    }
    // A drawing has to start on the picture, though it may be dragged beyond it later, where
    // positions are clamped.
    if (!view.pixelAt(event->pos(), &pixel))
        return;
    if (m_tool == DotTool) {
        addShape(ShapeGeometry::dot(pixel));
        return;
    }
    m_drag = Drag::Create;
    m_dragStart = pixel;
    m_dragCurrent = pixel;
    update();
}

void ImageViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::Pan) {
        const QPoint delta = event->pos() - m_panLast;
        m_panLast = event->pos();
        // A fitted picture has nowhere to go, so only the last position is kept up to date.
        if (!delta.isNull() && !m_zoom.isFit()) {
            m_zoom.panBy(QPointF(delta), pictureSize(), pictureArea());
            updateScrollBars();
            m_scaled = QImage();
            update();
        }
        return;
    }
    const ViewTransform view = viewTransform();
    QPoint pixel;
    if (m_file && view.pixelAt(event->pos(), &pixel)) {
        // There is a file at this point, so the pointer is not null. In a picture 160 wide, pixel
        // (5, 2) is entry 2 * 160 + 5 = 325.
        const QVector<double>& temps = *displayTemps();
        emit cursorInfo(pixel, temps.at(pixel.y() * view.pictureSize().width() + pixel.x()),
            m_file->data()->unitText);
    }
    if (m_drag == Drag::Create) {
        const QPoint current = view.clampedPixelAt(event->pos());
        // Several mouse moves may fall on one picture pixel, above all when zoomed in; only a new
        // pixel is worth a repaint.
        if (current != m_dragCurrent) {
            m_dragCurrent = current;
            update();
            if (m_tool == LineTool)
                emit analysisChanged(); // the profile follows the line being drawn
        }
    } else if (m_drag == Drag::Move && m_selected) {
        // Measured from the start of the drag and applied to the original geometry, not step by
        // step, so a shape held back at the picture's edge returns to its place under the mouse.
        // From (10, 10) to (14, 9) the offset is (4, -1).
        const QPoint delta = view.clampedPixelAt(event->pos()) - m_dragStart;
        const ShapeGeometry moved = ShapeMath::movedBy(m_moveOrigin, delta, pictureSize());
        if (moved != m_selected->geometry()) {
            m_selected->setGeometry(moved);
            m_viewPixmapValid = false;
            update();
            // The panel follows the move live, while the shape's own record is measured only on
            // release.
            emit analysisChanged();
        }
    } else {
        updateCursorShape(event->pos());
    }
}

void ImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // Either button ends a pan, as it can start with the middle button or with Space and the left
    // one.
    if (m_drag == Drag::Pan
        && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
        m_drag = Drag::None;
        if (m_spaceHeld)
            setCursor(Qt::OpenHandCursor);
        else
            restoreToolCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = m_drag;
    // Reset before addShape, whose analysisChanged makes listeners ask for the profile; with the
    // drag still set they would get the preview instead of the new shape.
    m_drag = Drag::None;
    const ViewTransform view = viewTransform();
    if (drag == Drag::Create) {
        m_dragCurrent = view.clampedPixelAt(event->pos());
        const auto geometry
            = ShapeMath::fromDrag(ShapeKind(m_tool), m_dragStart, m_dragCurrent, pictureSize());
        // A drag that yields no shape adds nothing, and the repaint below just removes the
        // preview.
        if (geometry)
            addShape(*geometry);
        update();
    } else if (drag == Drag::Move && m_selected) {
        // One report per finished move: the table hears of the place the shape was left at.
        if (m_selected->geometry() != m_moveOrigin) {
            // The record still holds the values of the old place, so it is measured before the
            // signal hands it on.
            measure(m_selected);
            m_viewPixmapValid = false;
            emit shapeParamUpdate(m_selected, m_selected->param());
        }
    }
}

// Keys with nothing to act on, such as Delete without a selection or Escape without a drag, go on
// to the base class, so the surrounding window can use them.
void ImageViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_selected) {
            removeSelectedShape();
            return;
        }
        break;
    case Qt::Key_Space:
        // Repeats of a held key are swallowed without effect, and a drag in progress keeps its own
        // cursor.
        if (!event->isAutoRepeat() && m_file) {
            m_spaceHeld = true;
            if (m_drag == Drag::None)
                setCursor(Qt::OpenHandCursor);
        }
        return;
    case Qt::Key_Escape:
        if (m_drag != Drag::None) {
            cancelDrag();
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void ImageViewer::restoreToolCursor()
{
    setCursor(m_tool == SelectTool ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Uses the same hit test as mousePressEvent, so the move cursor appears exactly where a press
// would take hold of a shape.
void ImageViewer::updateCursorShape(QPoint pos)
{
    if (m_tool != SelectTool)
        return;
    QVector<ShapeGeometry> geometries;
    for (const MeasurementShape* shape : qAsConst(m_shapes))
        geometries.append(shape->geometry());
    const bool overShape = ShapeHit::pick(geometries, viewTransform(), pos) >= 0;
    setCursor(overShape ? Qt::SizeAllCursor : Qt::ArrowCursor);
}
