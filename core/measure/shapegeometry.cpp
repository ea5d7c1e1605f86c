/*
 * Builds shapes from drags and kept records and works out which pixels they cover. A drag is
 * clamped into the picture first and then becomes a shape, while a kept record is checked as it
 * stands and refused if it does not fit. Moving, fitting and listing the pixels of areas all rest
 * on the box of the shape, whose four edges count as part of it. Nothing is stored between calls,
 * so the picture size comes in with each one.
 */
#include "shapegeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ShapeGeometry ShapeGeometry::dot(QPoint pixel)
{
    return ShapeGeometry { ShapeKind::Dot, pixel, pixel, 0 };
}

ShapeGeometry ShapeGeometry::line(QPoint from, QPoint to)
{
    return ShapeGeometry { ShapeKind::Line, from, to, 0 };
}

ShapeGeometry ShapeGeometry::rectangle(QPoint corner, QPoint opposite)
{
    return ShapeGeometry { ShapeKind::Rectangle, corner, opposite, 0 };
}

// The centre is stored in b as well, because equality compares b for every kind. A negative radius
// becomes 0, which leaves a circle of one pixel.
ShapeGeometry ShapeGeometry::circle(QPoint centre, int radius)
{
    return ShapeGeometry { ShapeKind::Circle, centre, centre, std::max(0, radius) };
}

// Copies the record unchecked, so an unknown kind or a negative radius passes through; placed()
// does the checking.
ShapeGeometry ShapeGeometry::of(const ShapeRecord& record)
{
    return ShapeGeometry { record.kind, record.a, record.b, record.radius };
}

ShapeRecord ShapeGeometry::record(const QString& name) const
{
    return ShapeRecord { kind, a, b, radius, name };
}

QRect ShapeGeometry::bounds() const
{
    switch (kind) {
    case ShapeKind::Dot:
        return QRect(a, a);
    case ShapeKind::Line:
    case ShapeKind::Rectangle:
        // The two ends may come in either order, so each side is picked separately: (5,2) and
        // (1,7) give columns 1 to 5 and rows 2 to 7. QRect built from two points includes both.
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    case ShapeKind::Circle:
        return QRect(a - QPoint(radius, radius), a + QPoint(radius, radius));
    }
    return QRect();
}

bool ShapeGeometry::operator==(const ShapeGeometry& other) const
{
    return kind == other.kind && a == other.a && b == other.b && radius == other.radius;
}

namespace ShapeMath {
QVector<QPoint> bresenham(QPoint a, QPoint b)
{
    QVector<QPoint> points;
    int x = a.x();
    int y = a.y();
    const int dx = std::abs(b.x() - x);
    // Kept negative, so that err can carry the balance of both axes in one number.
    const int dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1;
    const int sy = y < b.y() ? 1 : -1;
    // The longer axis advances on every round, so the line has exactly this many pixels.
    points.reserve(std::max(dx, -dy) + 1);
    int err = dx + dy;
    for (;;) {
        points.append(QPoint(x, y));
        if (x == b.x() && y == b.y())
            break;
        // Taken once before both tests, because the first may change err. From (0,0) to (3,1), err
        // starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1); both tests pass at (1,0),
        // which makes the diagonal step.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return points;
}

QVector<QPoint> coveredPixels(const ShapeGeometry& shape, QSize picture)
{
    const QRect inside(QPoint(0, 0), picture);
    QVector<QPoint> pixels;
    switch (shape.kind) {
    case ShapeKind::Dot:
        pixels.append(shape.a);
        break;
    case ShapeKind::Line:
        pixels = bresenham(shape.a, shape.b);
        break;
    case ShapeKind::Rectangle:
    case ShapeKind::Circle: {
        // Cropped before the loops, so a huge shape costs no more than the picture. A shape wholly
        // outside gives an empty box and the loops do not run.
        const QRect box = shape.bounds() & inside;
        // 64 bits, since a radius of 50000 squared no longer fits in an int.
        const qint64 r2 = qint64(shape.radius) * shape.radius;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const qint64 dx = x - shape.a.x();
                const qint64 dy = y - shape.a.y();
                // With radius 2 the offset (1,1) is in (2 <= 4) and (2,1) is out (5 > 4).
                // ShapeStats::measure() must pick the same pixels by its row widths.
                if (shape.kind == ShapeKind::Rectangle || dx * dx + dy * dy <= r2)
                    pixels.append(QPoint(x, y));
            }
        }
        break;
    }
    }
    // Matters for dots and lines, which were not cropped above. A line is walked whole and trimmed
    // afterwards, so cropping cannot change its path.
    pixels.erase(std::remove_if(pixels.begin(), pixels.end(),
                     [&inside](const QPoint& p) { return !inside.contains(p); }),
        pixels.end());
    return pixels;
}

int dragRadius(QPoint centre, QPoint edge)
{
    const QPoint d = edge - centre;
    return int(std::lround(std::hypot(double(d.x()), double(d.y()))));
}

namespace {
QPoint clampedInto(QPoint p, QSize picture)
{
    // std::clamp needs its lower limit not above the upper one, so the picture must be at least 1
    // x 1; fromDrag() checks that first.
    return QPoint(
        std::clamp(p.x(), 0, picture.width() - 1), std::clamp(p.y(), 0, picture.height() - 1));
}

// The largest radius a circle around centre may have and stay inside the picture.
int roomAround(QPoint centre, QSize picture)
{
    return std::min({ centre.x(), centre.y(), picture.width() - 1 - centre.x(),
        picture.height() - 1 - centre.y() });
}
}

std::optional<ShapeGeometry> fromDrag(ShapeKind kind, QPoint press, QPoint release, QSize picture)
{
    if (picture.isEmpty())
        return std::nullopt;
    const QPoint from = clampedInto(press, picture);
    const QPoint to = clampedInto(release, picture);
    switch (kind) {
    case ShapeKind::Dot:
        return ShapeGeometry::dot(from);
    case ShapeKind::Line:
        // Compared after clamping: a drag that lies wholly beyond a corner shrinks to one pixel
        // and makes no line.
        if (from == to)
            return std::nullopt;
        return ShapeGeometry::line(from, to);
    case ShapeKind::Rectangle:
        if (from.x() == to.x() || from.y() == to.y())
            return std::nullopt;
        return ShapeGeometry::rectangle(from, to);
    case ShapeKind::Circle: {
        // On a 100 x 80 picture, a drag from (10,40) to (40,40) asks for 30 but gets 10, the
        // distance to the left edge. A centre on the border has no room at all and makes no
        // circle.
        const int radius = std::min(dragRadius(from, to), roomAround(from, picture));
        if (radius <= 0)
            return std::nullopt;
        return ShapeGeometry::circle(from, radius);
    }
    }
    return std::nullopt;
}

ShapeGeometry movedBy(const ShapeGeometry& shape, QPoint delta, QSize picture)
{
    const QRect box = shape.bounds();
    // A shape larger than the picture cannot be kept whole; it then does not move that way.
    const int minDx = std::min(0, -box.left());
    // The limits always include 0, which keeps them in order for std::clamp. Columns 10 to 19 on a
    // picture 100 wide may move by -10 to 80.
    const int maxDx = std::max(0, picture.width() - 1 - box.right());
    const int minDy = std::min(0, -box.top());
    const int maxDy = std::max(0, picture.height() - 1 - box.bottom());
    const QPoint step(std::clamp(delta.x(), minDx, maxDx), std::clamp(delta.y(), minDy, maxDy));
    ShapeGeometry moved = shape;
    // Both points take the same step, so size and direction stay, and b of a dot or circle still
    // equals a.
    moved.a += step;
    moved.b += step;
    return moved;
}

bool fitsInside(const ShapeGeometry& shape, QSize picture)
{
    return QRect(QPoint(0, 0), picture).contains(shape.bounds());
}

std::optional<ShapeGeometry> placed(const ShapeRecord& record, QSize picture)
{
    const ShapeGeometry geometry = ShapeGeometry::of(record);
    const bool known = record.kind >= ShapeKind::Dot && record.kind <= ShapeKind::Circle;
    // A circle reaching over the edge is refused here, not shrunk as in fromDrag().
    if (!known || (record.kind == ShapeKind::Circle && record.radius <= 0)
        || !fitsInside(geometry, picture))
        return std::nullopt;
    return geometry;
}
}
