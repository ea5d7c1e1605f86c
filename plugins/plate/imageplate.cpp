/*
 * Paints a shot's palette as a vertical bar and turns mouse drags on it into a display range.
 * setImageFile() replaces the file, its calibration and its level order together, and the bar, the
 * labels and the isotherm are worked out from these. The range is stored in the shot's own levels
 * while the handles and drags work in places on the bar, so the mouse code converts with
 * barRange() and applyBarRange(). Range changes go through applyRange(), which drops an equal
 * range, repaints and emits rangeChanged(); a double click alone sets the range directly.
 */
#include "imageplate.h"

#include "palettes.h"
#include "temperatureunit.h"
#include "thermalimagedata.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ImagePlate::ImagePlate(QWidget* parent)
    : QFrame(parent)
{
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over a handle.
    setMouseTracking(true);
    m_paletteName = Palettes::defaultName();
}

void ImagePlate::setPaletteName(const QString& name)
{
    if (!Palettes::isKnown(name) || name == m_paletteName)
        return;
    m_paletteName = name;
    update();
}

void ImagePlate::setIsotherm(const IsothermRecord& isotherm)
{
    if (isotherm == m_isothermRecord)
        return;
    m_isothermRecord = isotherm;
    rebuildIsotherm();
    update();
}

// m_isotherm is derived from the record, the file's unit and the calibration, so a change to one
// of them needs a rebuild: setIsotherm(), onFileUnitChanged() and setImageFile() each call this.
void ImagePlate::rebuildIsotherm()
{
    // The viewer's rule, with the thresholds in the unit the levels are read in.
    const auto mode = Isotherm::Mode(int(m_isothermRecord.mode));
    if (!m_file || mode == Isotherm::Mode::Off || !m_isothermRecord.colour.isValid()) {
        m_isotherm = Isotherm();
        return;
    }
    const int unit = m_file->unit();
    m_isotherm = Isotherm(mode, kelvo::inUnit(m_isothermRecord.lowC, unit),
        kelvo::inUnit(m_isothermRecord.highC, unit), m_calibration.levelTemperatures(unit));
}

ImagePlate::~ImagePlate()
{
    // With no connection made, this does nothing and returns false.
    disconnect(m_unitConnection);
}

QSize ImagePlate::sizeHint() const
{
    return QSize(120, 400);
}

QSize ImagePlate::minimumSizeHint() const
{
    return QSize(90, 160);
}

PlateLayout ImagePlate::plateLayout() const
{
    // Worked out afresh on each call, so it follows the current size and font with nothing to keep
    // in step.
    return PlateLayout(contentsRect(), fontMetrics().height());
}

void ImagePlate::setImageFile(IImageFile* file)
{
    // The old file's signal is cut first, so a unit change there no longer reaches a plate that
    // shows another shot.
    disconnect(m_unitConnection);
    m_unitConnection = QMetaObject::Connection();
    m_drag.end();
    if (file && !(file->load() && file->data()->paletteColors.size() == 256))
        file = nullptr;
    // From here a file that failed to load, or whose palette is not 256 colours, counts as null.
    // The order of the next steps matters: the level order is built from the calibration, and
    // rebuildIsotherm() reads both m_file and m_calibration.
    m_file = file;
    m_calibration = file ? Calibration(*file->data()) : Calibration();
    m_order = kelvo::LevelOrder(m_calibration);
    rebuildIsotherm();
    if (file && file->object()) {
        m_unitConnection
            = connect(file->object(), SIGNAL(updateUnit(int)), this, SLOT(onFileUnitChanged()));
    }
    // Needed besides resetRange(), which repaints only when the range changes: a new shot shown
    // after one at full range would otherwise leave the old bar on screen.
    update();
    resetRange();
}

void ImagePlate::resetRange()
{
    applyRange(DisplayRange());
}

void ImagePlate::showRange(int minV, int maxV)
{
    const DisplayRange range = DisplayRange::normalized(minV, maxV);
    // Two equal ends are refused and the present range stays, because withLow() and withHigh()
    // need room for at least one level between the ends.
    if (m_file && range.minV < range.maxV)
        applyRange(range);
}

void ImagePlate::applyRange(const DisplayRange& range)
{
    // This also ends an echo: a receiver of rangeChanged() that passes the same range back through
    // showRange() causes no second signal.
    if (range == m_range)
        return;
    // Stored before the signal, so a slot that calls range() or lowText() gets the new values.
    m_range = range;
    update();
    emit rangeChanged(m_range.minV, m_range.maxV);
}

DisplayRange ImagePlate::barRange() const
{
    return DisplayColours::ranked(m_range, m_order);
}

void ImagePlate::applyBarRange(const DisplayRange& bar)
{
    // Reversing twice gives the start again, so the same call converts in both directions: on an
    // inverted shot, places 200..255 become levels 0..55, and barRange() turns those back into
    // 200..255.
    applyRange(DisplayColours::ranked(bar, m_order));
}

void ImagePlate::onFileUnitChanged()
{
    // The thresholds are held in the old unit and must be converted again; the labels ask the file
    // for its unit as they are painted, so a repaint is enough for them.
    rebuildIsotherm();
    update();
}

QString ImagePlate::textAt(int level) const
{
    if (!m_file)
        return QString();
    return plateTemperatureText(
        m_calibration.temperatureAt(level, m_file->unit()), m_file->data()->unitText);
}

QString ImagePlate::lowText() const
{
    // On an inverted shot minV is the hotter end, so the order decides which of the two levels is
    // labelled as the low one.
    return textAt(m_order.colder(m_range.minV, m_range.maxV));
}

QString ImagePlate::highText() const
{
    return textAt(m_order.hotter(m_range.minV, m_range.maxV));
}

void ImagePlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), palette().window());
    const PlateLayout layout = plateLayout();
    if (m_file && !layout.isNull()) {
        const DisplayRange bar = barRange();
        paintBar(painter, layout);
        paintHandle(painter, layout, bar.maxV, m_drag.part() == RangeDrag::Part::High);
        // Painted after the high handle, so it lies on top where the two overlap.
        paintHandle(painter, layout, bar.minV, m_drag.part() == RangeDrag::Part::Low);
        paintLabels(painter, layout);
    }
    drawFrame(&painter);
}

void ImagePlate::paintBar(QPainter& painter, const PlateLayout& layout) const
{
    // One row per level, the hottest on top, coloured as the viewer shows that level now: the
    // isotherm's levels in its colour.
    QVector<QRgb> colours = DisplayColours::levelColours(
        Palettes::table(m_paletteName, m_file->data()->paletteColors), m_range, m_order);
    // The isotherm colours by level, so it has to run before the strip copies the colours out by
    // place.
    m_isotherm.paint(colours, m_isothermRecord.colour.rgb());
    QImage strip(1, 256, QImage::Format_RGB32);
    // Row 0 is place 255, the hot end, and rank() turns the place into a level: row 0 shows level
    // 255 on a normal shot and level 0 on an inverted one.
    for (int row = 0; row < 256; ++row)
        strip.setPixel(0, row, colours.at(m_order.rank(255 - row)));
    const QRect bar = layout.bar();
    painter.save();
    // Nearest rows: every band in exactly the colour the viewer gives that level.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(bar, strip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette().shadow().color(), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel outwards puts the one-pixel outline on the rows and columns just outside the
    // bar, so it covers none of the colours.
    painter.drawRect(QRectF(bar).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.restore();
}

// Here level is a place on the bar, as barRange() gives it, not one of the shot's own levels.
void ImagePlate::paintHandle(
    QPainter& painter, const PlateLayout& layout, int level, bool held) const
{
    const QRect bar = layout.bar();
    const double y = layout.yOfLevel(level) + 0.5; // through the middle of the row
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // A mark across the bar, light over a dark halo so it shows on every colour.
    painter.setPen(QPen(QColor(0, 0, 0, 170), 3.0));
    painter.drawLine(QPointF(bar.left(), y), QPointF(bar.right() + 1, y));
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1.0));
    painter.drawLine(QPointF(bar.left(), y), QPointF(bar.right() + 1, y));

    // The grip: a triangle pointing at the bar.
    const double tip = bar.right() + 2.0;
    const double base = tip + PlateLayout::handleWidth;
    const double half = PlateLayout::handleHalfHeight;
    QPainterPath grip;
    grip.moveTo(tip, y);
    grip.lineTo(base, y - half);
    grip.lineTo(base, y + half);
    grip.closeSubpath();
    // Dark and solid so it reads as something to take hold of; the held one lights up.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    painter.setBrush(held ? palette().highlight().color() : QColor(64, 66, 70));
    painter.drawPath(grip);
    painter.restore();
}

void ImagePlate::paintLabels(QPainter& painter, const PlateLayout& layout) const
{
    const QFontMetrics metrics = fontMetrics();
    const int h = metrics.height();
    const QRect area = layout.area();
    const int left = layout.labelLeft();
    const int width = std::max(0, area.right() - left + 1);

    // Each label centred on its handle, pushed apart when the handles are close.
    const DisplayRange bar = barRange();
    double highY = layout.yOfLevel(bar.maxV) - h / 2.0;
    double lowY = layout.yOfLevel(bar.minV) - h / 2.0;
    // Keeps the labels one text height apart around their common middle: with h 16, tops at 100
    // and 106 have their middle at 103 and move to 95 and 111.
    if (lowY - highY < h) {
        const double middle = (highY + lowY) / 2.0;
        highY = middle - h / 2.0;
        lowY = middle + h / 2.0;
    }
    highY = std::clamp(highY, double(area.top()), double(area.bottom() + 1 - 2 * h));
    lowY = std::clamp(lowY, highY + h, double(area.bottom() + 1 - h));

    painter.save();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().windowText().color());
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    painter.drawText(QRectF(left, highY, width, h), align, highText());
    painter.drawText(QRectF(left, lowY, width, h), align, lowText());

    // The bar's own ends, dimmed, while the range leaves them and there is room.
    painter.setFont(font());
    QColor dim = palette().windowText().color();
    dim.setAlphaF(0.55);
    painter.setPen(dim);
    const double topY = layout.yOfLevel(255) - h / 2.0;
    const double bottomY = layout.yOfLevel(0) - h / 2.0;
    // Shown only when a full text height separates it from the range's label, so the two never
    // overlap. textAt() expects a shot's level, hence rank() on the bar's end.
    if (bar.maxV < 255 && highY - topY >= h)
        painter.drawText(QRectF(left, topY, width, h), align, textAt(m_order.rank(255)));
    if (bar.minV > 0 && bottomY - lowY >= h)
        painter.drawText(QRectF(left, bottomY, width, h), align, textAt(m_order.rank(0)));
    painter.restore();
}

void ImagePlate::mousePressEvent(QMouseEvent* event)
{
    const PlateLayout layout = plateLayout();
    if (event->button() != Qt::LeftButton || !m_file || layout.isNull()) {
        QFrame::mousePressEvent(event);
        return;
    }
    const DisplayRange bar = barRange();
    const RangeDrag::Part part = RangeDrag::hit(layout, bar, event->pos());
    if (part == RangeDrag::Part::None)
        return;
    applyBarRange(m_drag.begin(layout, part, bar, event->pos()));
    // A press within a handle's grab distance leaves the range as it was, so applyBarRange() does
    // not repaint; this lights up the held handle.
    update();
}

void ImagePlate::mouseMoveEvent(QMouseEvent* event)
{
    const PlateLayout layout = plateLayout();
    // An active drag implies a file: a drag starts only with one, and setImageFile() ends it.
    if (m_drag.isActive()) {
        applyBarRange(m_drag.dragTo(layout.levelAtY(event->pos().y())));
        return;
    }
    const bool onHandle
        = m_file && RangeDrag::hit(layout, barRange(), event->pos()) != RangeDrag::Part::None;
    setCursor(onHandle ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void ImagePlate::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drag.isActive()) {
        m_drag.end();
        update();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ImagePlate::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_file) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    // Qt sends the second press of a double click here instead of to mousePressEvent(), so no new
    // drag starts, and the release after it goes to the base class.
    m_drag.end();
    // Always reported, so a viewer that missed a change is brought back in step.
    m_range = DisplayRange();
    update();
    emit rangeChanged(m_range.minV, m_range.maxV);
}
