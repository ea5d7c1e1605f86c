#include "imageviewer.h"

#include "measurementshape.h"
#include "shapepainter.h"
#include "shapestats.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor background(38, 40, 43);

// A record the viewer can show: levels, temperatures and palette fill the picture.
bool isDisplayable(const ThermalImageData& data)
{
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
    qRegisterMetaType<SelParam*>("SelParam*");
    qRegisterMetaType<IImageFile*>("IImageFile*");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ImageViewer::~ImageViewer()
{
    // The shapes go with the viewer; nobody can ask for their rows any more.
    disconnect(m_unitConnection);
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

ViewTransform ImageViewer::viewTransform() const
{
    return ViewTransform(pictureSize(), contentsRect());
}

const QVector<double>* ImageViewer::displayTemps() const
{
    if (!m_file)
        return nullptr;
    const ThermalImageData* data = m_file->data();
    return m_file->unit() == 0 ? &data->tempsC : &data->tempsF;
}

void ImageViewer::setImageFile(IImageFile* file)
{
    cancelDrag();
    dropAllShapes();
    disconnect(m_unitConnection);
    m_unitConnection = QMetaObject::Connection();

    if (file && !(file->load() && isDisplayable(*file->data())))
        file = nullptr;
    m_file = file;
    m_range = DisplayRange();
    m_picture = file ? DisplayColours::picture(*file->data(), m_range) : QImage();
    if (file && file->object()) {
        m_unitConnection
            = connect(file->object(), SIGNAL(updateUnit(int)), this, SLOT(onFileUnitChanged(int)));
    }
    viewChanged();
    emit fileUpdated(m_file);
}

void ImageViewer::setTool(int tool)
{
    if (tool < SelectTool || tool > CircleTool)
        return;
    cancelDrag();
    m_tool = tool;
    setCursor(tool == SelectTool ? Qt::ArrowCursor : Qt::CrossCursor);
}

void ImageViewer::setRange(int minV, int maxV)
{
    const DisplayRange range = DisplayRange::normalized(minV, maxV);
    if (range == m_range)
        return;
    m_range = range;
    if (m_file)
        m_picture = DisplayColours::picture(*m_file->data(), m_range);
    viewChanged();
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
    update();
}

const QObject* ImageViewer::currentShape() const
{
    return m_selected;
}

void ImageViewer::removeSelectedShape()
{
    if (!m_selected)
        return;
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
        QPainter painter(&image);
        paintOverlay(painter, view, true);
    }
    m_viewPixmap = QPixmap::fromImage(image);
    return m_viewPixmap;
}

void ImageViewer::measure(MeasurementShape* shape) const
{
    const QVector<double>* temps = displayTemps();
    shape->setStats(
        temps ? ShapeStats::measure(shape->geometry(), *temps, pictureSize()) : SelParam());
}

void ImageViewer::addShape(const ShapeGeometry& geometry)
{
    MeasurementShape* shape = MeasurementShape::create(geometry, this);
    measure(shape);
    connect(shape, &MeasurementShape::nameChanged, this, &ImageViewer::onShapeNameChanged);
    m_shapes.append(shape);
    m_selected = shape;
    m_viewPixmapValid = false;
    update();
    emit shapeParamUpdate(shape, shape->param());
}

void ImageViewer::removeShape(MeasurementShape* shape)
{
    // Listeners read the shape and its record while they hear of it; it goes only afterwards.
    emit removedShape(shape);
    // A listener may have removed it meanwhile (by calling back into the viewer).
    if (!m_shapes.removeOne(shape))
        return;
    if (m_selected == shape)
        m_selected = nullptr;
    delete shape;
}

void ImageViewer::dropAllShapes()
{
    while (!m_shapes.isEmpty())
        removeShape(m_shapes.first());
    m_selected = nullptr;
}

void ImageViewer::cancelDrag()
{
    if (m_drag == Drag::Move && m_selected)
        m_selected->setGeometry(m_moveOrigin);
    if (m_drag != Drag::None)
        update();
    m_drag = Drag::None;
}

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
    for (MeasurementShape* shape : shapes) {
        if (m_shapes.contains(shape))
            emit shapeParamUpdate(shape, shape->param());
    }
    emit updateUnit(unit);
}

void ImageViewer::onShapeNameChanged()
{
    m_viewPixmapValid = false;
    update();
}

std::optional<ShapeGeometry> ImageViewer::dragPreview() const
{
    if (m_drag != Drag::Create)
        return std::nullopt;
    return ShapeMath::fromDrag(ShapeKind(m_tool), m_dragStart, m_dragCurrent, pictureSize());
}

void ImageViewer::paintOverlay(QPainter& painter, const ViewTransform& view, bool forReport) const
{
    for (const MeasurementShape* shape : m_shapes) {
        const bool selected = !forReport && shape == m_selected;
        ShapePainter::paintShape(painter, shape->geometry(), view, m_shapeColor, lookOf(selected));
    }
    // Names last, so no outline runs across a name.
    for (const MeasurementShape* shape : m_shapes)
        ShapePainter::paintLabel(painter, shape->geometry(), shape->name(), view, m_shapeColor);
    if (!forReport) {
        if (const auto preview = dragPreview()) {
            ShapePainter::paintShape(
                painter, *preview, view, m_shapeColor, ShapePainter::Look::Preview);
        }
    }
}

void ImageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const ViewTransform view = viewTransform();
    // Only the margins beside the picture: the picture covers the rest.
    const QRegion margins = QRegion(area) - QRegion(m_picture.isNull() ? QRect() : view.target());
    for (const QRect& margin : margins)
        painter.fillRect(margin, background);
    if (!m_picture.isNull() && !view.isNull()) {
        if (m_scaled.size() != view.target().size())
            m_scaled = view.scaled(m_picture);
        painter.drawImage(view.target().topLeft(), m_scaled);
        painter.setClipRect(area);
        paintOverlay(painter, view, false);
        painter.setClipping(false);
    }
    drawFrame(&painter);
}

void ImageViewer::mousePressEvent(QMouseEvent* event)
{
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
            selectShape(nullptr);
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
    const ViewTransform view = viewTransform();
    QPoint pixel;
    if (m_file && view.pixelAt(event->pos(), &pixel)) {
        const QVector<double>& temps = *displayTemps();
        emit cursorInfo(pixel, temps.at(pixel.y() * view.pictureSize().width() + pixel.x()),
            m_file->data()->unitText);
    }
    if (m_drag == Drag::Create) {
        const QPoint current = view.clampedPixelAt(event->pos());
        if (current != m_dragCurrent) {
            m_dragCurrent = current;
            update();
        }
    } else if (m_drag == Drag::Move && m_selected) {
        const QPoint delta = view.clampedPixelAt(event->pos()) - m_dragStart;
        const ShapeGeometry moved = ShapeMath::movedBy(m_moveOrigin, delta, pictureSize());
        if (moved != m_selected->geometry()) {
            m_selected->setGeometry(moved);
            m_viewPixmapValid = false;
            update();
        }
    } else {
        updateCursorShape(event->pos());
    }
}

void ImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = m_drag;
    m_drag = Drag::None;
    const ViewTransform view = viewTransform();
    if (drag == Drag::Create) {
        m_dragCurrent = view.clampedPixelAt(event->pos());
        const auto geometry
            = ShapeMath::fromDrag(ShapeKind(m_tool), m_dragStart, m_dragCurrent, pictureSize());
        if (geometry)
            addShape(*geometry);
        update();
    } else if (drag == Drag::Move && m_selected) {
        // One report per finished move: the table hears of the place the shape was left at.
        if (m_selected->geometry() != m_moveOrigin) {
            measure(m_selected);
            m_viewPixmapValid = false;
            emit shapeParamUpdate(m_selected, m_selected->param());
        }
    }
}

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
