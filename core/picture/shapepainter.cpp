/*
 * Turns measurement shapes into strokes in view coordinates, paints them over a halo, places their
 * name tags and finds the shape a click means. paintShape() takes the outline from strokesOf() and
 * has drawRibbon() lay each stroke down at several sideways offsets, while pick() measures against
 * positions and radii from the same ViewTransform, so clicks follow what is drawn. Nothing is kept
 * between calls, and both paint functions save the painter's state and restore it.
 */
#include "shapepainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {
constexpr double tickLength = 5.0;
constexpr double labelGap = 4.0;

// labelRect() measures with this font and paintLabel() draws with it; the two must agree or the
// text no longer fits its tag.
QFont labelFont()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(12);
    return font;
}

// Points a selected shape shows as handles.
QVector<QPointF> handlePoints(const ShapeGeometry& shape, const ViewTransform& view)
{
    switch (shape.kind) {
    case ShapeKind::Dot:
        // A dot has no handles; paintShape() marks a selected one with a dotted ring instead.
        return {};
    case ShapeKind::Line:
        return { view.pixelCentre(shape.a), view.pixelCentre(shape.b) };
    case ShapeKind::Rectangle: {
        const QRectF area = view.pixelArea(shape.bounds());
        return { area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight() };
    }
    case ShapeKind::Circle: {
        const QPointF c = view.pixelCentre(shape.a);
        const double r = (shape.radius + 0.5) * view.scale();
        return { c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0) };
    }
    }
    return {};
}

// The radius counts picture pixels from the middle of the centre pixel, so the extra half reaches
// the outer edge of the last pixel: radius 3 at scale 4 gives 14 view pixels. Drawing, label
// placing and picking share this value.
double circleRadius(const ShapeGeometry& shape, const ViewTransform& view)
{
    return (shape.radius + 0.5) * view.scale();
}

// One piece of a shape's outline: a segment, a ring or a box, in view coordinates. Outlines are
// drawn as ribbons of one-pixel strokes laid side by side: the raster engine draws those far
// faster than wide pens, which matters on a large frame.
struct Stroke
{
    enum Kind {
        Segment,
        Ring,
        Box,
    };
    // Segment reads line, Ring reads centre and radius, Box reads rect; the fields of the other
    // kinds keep their defaults.
    Kind kind = Segment;
    QLineF line;
    QPointF centre;
    double radius = 0.0;
    QRectF rect;

    // The stroke moved sideways by offset (outwards for rings and boxes).
    void draw(QPainter& painter, double offset) const
    {
        switch (kind) {
        case Segment: {
            // The normal is brought to length one, so offset counts in view pixels whatever the
            // length of the line.
            const QLineF normal = line.normalVector().unitVector();
            const QPointF shift = (normal.p2() - normal.p1()) * offset;
            painter.drawLine(line.translated(shift));
            break;
        }
        case Ring:
            // An inward offset can use up a small ring: radius 0.5 with offset -2 leaves nothing
            // to draw.
            if (radius + offset > 0)
                painter.drawEllipse(centre, radius + offset, radius + offset);
            break;
        case Box: {
            const QRectF moved = rect.adjusted(-offset, -offset, offset, offset);
            // Filled rectangles cannot show dashes, so the preview's dashed pen takes the ordinary
            // rectangle drawing.
            if (painter.pen().style() != Qt::SolidLine) {
                painter.drawRect(moved);
                break;
            }
            // Edges along the pixel grid: whole pixels, filled without anti-aliasing, are both
            // the crispest and by far the fastest way. The four sides do not overlap, so a
            // translucent halo stays even at the corners.
            const int left = int(std::floor(moved.left()));
            const int right = int(std::floor(moved.right()));
            const int top = int(std::floor(moved.top()));
            const int bottom = int(std::floor(moved.bottom()));
            const QColor colour = painter.pen().color();
            painter.fillRect(QRect(left, top, right - left + 1, 1), colour);
            // In a box one row high the top side is already the whole box; a second fill would
            // darken a translucent colour.
            if (bottom > top) {
                painter.fillRect(QRect(left, bottom, right - left + 1, 1), colour);
                // The upright sides leave out the corner rows: with top 10 and bottom 13 they fill
                // rows 11 and 12 only.
                painter.fillRect(QRect(left, top + 1, 1, bottom - top - 1), colour);
                if (right > left)
                    painter.fillRect(QRect(right, top + 1, 1, bottom - top - 1), colour);
            }
            break;
        }
        }
    }
};

Stroke segment(QPointF a, QPointF b)
{
    Stroke stroke;
    stroke.kind = Stroke::Segment;
    stroke.line = QLineF(a, b);
    return stroke;
}

Stroke ring(QPointF centre, double radius)
{
    Stroke stroke;
    stroke.kind = Stroke::Ring;
    stroke.centre = centre;
    stroke.radius = radius;
    return stroke;
}

Stroke box(const QRectF& rect)
{
    Stroke stroke;
    stroke.kind = Stroke::Box;
    stroke.rect = rect;
    return stroke;
}

// The outline: a dot's ring and cross ticks, a line with end ticks, the border around a
// rectangle's or a circle's pixels.
QVector<Stroke> strokesOf(const ShapeGeometry& shape, const ViewTransform& view)
{
    QVector<Stroke> strokes;
    switch (shape.kind) {
    case ShapeKind::Dot: {
        const QPointF c = view.pixelCentre(shape.a);
        const double r = ShapePainter::dotRadius(view);
        strokes.append(ring(c, r));
        const QPointF directions[] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
        // Each tick starts on the ring and points away from the centre, which leaves the measured
        // pixel uncovered.
        for (const QPointF& d : directions)
            strokes.append(segment(c + d * r, c + d * (r + tickLength)));
        break;
    }
    case ShapeKind::Line: {
        const QPointF a = view.pixelCentre(shape.a);
        const QPointF b = view.pixelCentre(shape.b);
        const QLineF line(a, b);
        strokes.append(segment(a, b));
        // A line of no length has no direction to set end ticks across.
        if (line.length() > 0) {
            const QLineF normal = line.normalVector().unitVector();
            // The ticks reach this far to both sides of the line, so each is twice tickLength
            // long.
            const QPointF n = (normal.p2() - normal.p1()) * tickLength;
            strokes.append(segment(a - n, a + n));
            strokes.append(segment(b - n, b + n));
        }
        break;
    }
    case ShapeKind::Rectangle:
        strokes.append(box(view.pixelArea(shape.bounds())));
        break;
    case ShapeKind::Circle:
        strokes.append(ring(view.pixelCentre(shape.a), circleRadius(shape, view)));
        break;
    }
    return strokes;
}

// Cosmetic keeps the pen one pixel wide even when the painter has a scaling transform.
QPen hairline(const QColor& colour)
{
    QPen pen(colour, 1.0);
    pen.setCosmetic(true);
    return pen;
}

// Sets its own solid pen, which stays on the painter afterwards. Offsets one apart join into a
// solid band, so a ribbon's width is the number of its offsets.
void drawRibbon(QPainter& painter, const QVector<Stroke>& strokes, const QColor& colour,
    std::initializer_list<double> offsets)
{
    painter.setPen(hairline(colour));
    for (const Stroke& stroke : strokes) {
        for (double offset : offsets)
            stroke.draw(painter, offset);
    }
}

// Projects p onto the line through a and b and limits the foot point to the segment. With a (0,
// 0), b (10, 0) and p (13, 4), t is 1.3, limited to 1, so the distance is taken to b and is 5.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // When both ends coincide, t stays 0 and the result is the plain distance to a, without a
    // division by zero.
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

// Inside the rectangle the nearest of the four sides counts; outside it is the straight distance
// to the nearest edge or corner. For a square from 0 to 10, p (2, 5) gives 2 and p (13, 14) gives
// 5.
double distanceToBorder(QPointF p, const QRectF& r)
{
    if (r.contains(p)) {
        return std::min(
            { p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y() });
    }
    const double dx = std::max({ r.left() - p.x(), 0.0, p.x() - r.right() });
    const double dy = std::max({ r.top() - p.y(), 0.0, p.y() - r.bottom() });
    return std::hypot(dx, dy);
}
}

namespace ShapePainter {
double dotRadius(const ViewTransform& view)
{
    // Up to scale 4 the lower limit holds; at scale 10 the radius is 7.5.
    return std::max(4.5, 0.5 * view.scale() + 2.5);
}

QColor contrastFor(const QColor& colour)
{
    // Lightness here is the HSL value from 0 to 255, not perceived brightness: pure blue has about
    // 127 and still gets the dark halo.
    return colour.lightness() < 90 ? QColor(255, 255, 255, 190) : QColor(0, 0, 0, 160);
}

void paintShape(QPainter& painter, const ShapeGeometry& shape, const ViewTransform& view,
    const QColor& colour, Look look)
{
    if (view.isNull())
        return;
    const QVector<Stroke> strokes = strokesOf(shape, view);
    const QColor halo = contrastFor(colour);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    if (look == Look::Preview) {
        // The halo runs along both sides and leaves the middle free for the dashes, so the picture
        // shows through their gaps.
        drawRibbon(painter, strokes, halo, { -1.0, 1.0 });
        QPen dashed = hairline(colour);
        // Dash lengths count in pen widths, here one pixel: four on, three off.
        dashed.setDashPattern({ 4.0, 3.0 });
        painter.setPen(dashed);
        // Drawn directly, because drawRibbon() would put a solid pen back.
        for (const Stroke& stroke : strokes)
            stroke.draw(painter, 0.0);
    } else if (look == Look::Selected) {
        // Three pixels wide with handles.
        drawRibbon(painter, strokes, halo, { -2.0, 2.0 });
        // The colour fills the gap between the two halo lines; the offsets of both calls must
        // change together.
        drawRibbon(painter, strokes, colour, { -1.0, 0.0, 1.0 });
    } else {
        // Two pixels wide: a border on a pixel edge covers two whole view pixels, crisp.
        drawRibbon(painter, strokes, halo, { -1.5, 1.5 });
        drawRibbon(painter, strokes, colour, { -0.5, 0.5 });
    }

    if (look == Look::Selected) {
        if (shape.kind == ShapeKind::Dot) {
            // The dotted ring lies two pixels beyond the tips of the ticks: at scale 4 its radius
            // is 4.5 + 5 + 2 = 11.5.
            const double r = dotRadius(view) + tickLength + 2.0;
            QPen dotted = hairline(halo);
            dotted.setStyle(Qt::DotLine);
            painter.setPen(dotted);
            painter.drawEllipse(view.pixelCentre(shape.a), r, r);
        }
        // The handles come last so that they lie on top of the outline.
        painter.setPen(QPen(halo, 1.0));
        painter.setBrush(colour.lighter(160));
        for (const QPointF& h : handlePoints(shape, view))
            painter.drawRect(QRectF(h - QPointF(3, 3), QSizeF(6, 6)));
    }
    painter.restore();
}

QRectF labelRect(const ShapeGeometry& shape, const QString& text, const ViewTransform& view)
{
    const QFontMetricsF metrics(labelFont());
    // The text is centred in the tag, so this leaves four pixels free at each side and one above
    // and below.
    const QSizeF size(metrics.horizontalAdvance(text) + 8.0, metrics.height() + 2.0);
    const QRectF bound(view.target());
    QPointF topLeft;
    switch (shape.kind) {
    case ShapeKind::Dot: {
        const double r = dotRadius(view) + tickLength;
        // The tag's lower left corner goes up and to the right by 0.6 of the reach, into the free
        // space between the upper and the right tick. At scale 4 the reach is 9.5 and the shift
        // 5.7 each way.
        topLeft = view.pixelCentre(shape.a) + QPointF(r * 0.6, -r * 0.6 - size.height());
        break;
    }
    case ShapeKind::Line: {
        // Beside the right-hand end, where it covers least of the line.
        const QPointF a = view.pixelCentre(shape.a);
        const QPointF b = view.pixelCentre(shape.b);
        // On an upright line, where both ends have the same x, the upper end is taken.
        const QPointF end = b.x() > a.x() || (b.x() == a.x() && b.y() < a.y()) ? b : a;
        topLeft = end + QPointF(tickLength + labelGap, -size.height() / 2);
        break;
    }
    case ShapeKind::Rectangle: {
        const QRectF area = view.pixelArea(shape.bounds());
        topLeft = area.topLeft() + QPointF(0, -size.height() - labelGap);
        if (topLeft.y() < bound.top()) // no room above: just inside the top edge
            topLeft = area.topLeft() + QPointF(labelGap, labelGap);
        break;
    }
    case ShapeKind::Circle: {
        // The part of the radius along each axis at 45 degrees, so the tag starts just off the
        // upper right of the ring: a radius of 10 gives about 7.1.
        const double r = circleRadius(shape, view) * M_SQRT1_2;
        topLeft = view.pixelCentre(shape.a) + QPointF(r + 2.0, -r - size.height() - 2.0);
        break;
    }
    }
    QRectF rect(topLeft, size);
    // Keep the tag on the picture.
    if (rect.right() > bound.right())
        rect.moveRight(bound.right());
    // Left and top are corrected after right and bottom, so a tag larger than the picture keeps
    // the start of its text in view.
    if (rect.left() < bound.left())
        rect.moveLeft(bound.left());
    if (rect.bottom() > bound.bottom())
        rect.moveBottom(bound.bottom());
    if (rect.top() < bound.top())
        rect.moveTop(bound.top());
    return rect;
}

void paintLabel(QPainter& painter, const ShapeGeometry& shape, const QString& text,
    const ViewTransform& view, const QColor& colour)
{
    if (text.isEmpty() || view.isNull())
        return;
    const QRectF rect = labelRect(shape, text, view);
    // A nearly opaque tag: the name must read over the hottest and the coldest colours alike.
    QColor tag = contrastFor(colour);
    // Replaces the halo's alpha of 190 or 160; the hue stays the one contrastFor() chose.
    tag.setAlpha(205);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tag);
    painter.drawRoundedRect(rect, 3.0, 3.0);
    painter.setFont(labelFont());
    // The tag was filled without a pen to have no border; the text needs one again.
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}
}

namespace ShapeHit {
int pick(
    const QVector<ShapeGeometry>& shapes, const ViewTransform& view, QPointF pos, double tolerance)
{
    if (view.isNull())
        return -1;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Runs from the last shape to the first, and the strict comparison below keeps the one met
    // first, so the higher index wins a tie.
    for (int i = shapes.size() - 1; i >= 0; --i) {
        const ShapeGeometry& shape = shapes.at(i);
        double distance = 0.0;
        switch (shape.kind) {
        case ShapeKind::Dot:
            // Anywhere inside the ring counts as distance 0, so a dot is hit as a disc rather than
            // as an outline.
            distance = std::max(0.0,
                QLineF(pos, view.pixelCentre(shape.a)).length() - ShapePainter::dotRadius(view));
            break;
        case ShapeKind::Line:
            distance = distanceToSegment(pos, view.pixelCentre(shape.a), view.pixelCentre(shape.b));
            break;
        case ShapeKind::Rectangle:
            distance = distanceToBorder(pos, view.pixelArea(shape.bounds()));
            break;
        case ShapeKind::Circle:
            // Only the ring itself is near: a click at the centre is a full radius away and is
            // left to the area search below.
            distance = std::abs(
                QLineF(pos, view.pixelCentre(shape.a)).length() - circleRadius(shape, view));
            break;
        }
        if (distance <= tolerance && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0)
        return best;

    // No outline near: the smallest area around the click.
    double bestArea = std::numeric_limits<double>::infinity();
    // Dots and lines have no inside here, so they can be picked only by the search above.
    for (int i = shapes.size() - 1; i >= 0; --i) {
        const ShapeGeometry& shape = shapes.at(i);
        double area = 0.0;
        bool inside = false;
        if (shape.kind == ShapeKind::Rectangle) {
            const QRectF r = view.pixelArea(shape.bounds());
            inside = r.contains(pos);
            area = r.width() * r.height();
        } else if (shape.kind == ShapeKind::Circle) {
            const double r = circleRadius(shape, view);
            inside = QLineF(pos, view.pixelCentre(shape.a)).length() <= r;
            area = M_PI * r * r;
        }
        // The smallest area wins, so a shape nested in a larger one can still be reached. Both
        // areas are in square view pixels and compare directly.
        if (inside && area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}
}
