#include "markpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace MarkPainter {
void paint(QPainter& painter, const ViewTransform& view, QPoint pixel, Kind kind,
    const QString& text, const QColor& shapeColour, Side side)
{
    if (view.isNull())
        return;
    // Big enough to find at fit, never smaller than the pixel itself when zoomed.
    const double size = std::max(6.0, view.scale() * 0.6);
    const double shift = side == Side::Left ? -0.8 * size : side == Side::Right ? 0.8 * size : 0;
    // A mark on the picture's left or right edge moves in just far enough to show whole; one
    // beyond the part in view (zoomed in) stays where it is.
    const QRectF visible(view.visible());
    const double reach = side == Side::Centre ? size : 2.0 * size;
    QPointF c = view.pixelCentre(pixel);
    if (visible.contains(c) && visible.width() > 2.0 * reach)
        c.setX(std::clamp(c.x(), visible.left() + reach, visible.right() - reach));
    c.rx() += shift;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor fill;
    switch (kind) {
    case Kind::Hottest:
    case Kind::Coldest: {
        const bool hot = kind == Kind::Hottest;
        fill = hot ? QColor(230, 30, 30) : QColor(40, 110, 255);
        // The hot triangle hangs below its pixel, the cold one stands above it, so both show
        // when they mark the same pixel (a flat shot); at the picture's edge a triangle turns
        // inwards rather than be cut off.
        double s = hot ? size : -size;
        if (c.y() + s * 1.5 > visible.bottom() || c.y() + s * 1.5 < visible.top())
            s = -s;
        QPainterPath triangle;
        triangle.moveTo(c);
        triangle.lineTo(c + QPointF(-size * 0.8, s * 1.5));
        triangle.lineTo(c + QPointF(size * 0.8, s * 1.5));
        triangle.closeSubpath();
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(fill);
        painter.drawPath(triangle);
        break;
    }
    case Kind::ShapeHottest:
        fill = shapeColour;
        painter.setPen(QPen(QColor(0, 0, 0, 200), 3.0));
        painter.drawLine(c + QPointF(-size, 0), c + QPointF(size, 0));
        painter.drawLine(c + QPointF(0, -size), c + QPointF(0, size));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawLine(c + QPointF(-size, 0), c + QPointF(size, 0));
        painter.drawLine(c + QPointF(0, -size), c + QPointF(0, size));
        break;
    case Kind::ProfilePoint:
        fill = QColor(255, 255, 255);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 200), 3.0));
        painter.drawEllipse(c, size, size);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(c, size, size);
        break;
    }
    if (!text.isEmpty()) {
        QFont font;
        font.setBold(true);
        font.setPixelSize(12);
        const QFontMetricsF metrics(font);
        const QSizeF box(metrics.horizontalAdvance(text) + 8.0, metrics.height() + 2.0);
        // The hottest's tag below the pixel's middle and the coldest's above it, so the two
        // never cover each other.
        double top = c.y() - box.height() / 2.0;
        if (kind == Kind::Hottest)
            top = c.y() + 1.0;
        else if (kind == Kind::Coldest)
            top = c.y() - box.height() - 1.0;
        QPointF topLeft(c.x() + size + 4.0, top);
        // Kept inside the visible picture: to the left of the mark near the right edge.
        if (topLeft.x() + box.width() > visible.right())
            topLeft.setX(c.x() - size - 4.0 - box.width());
        topLeft.setY(std::clamp(topLeft.y(), visible.top(), visible.bottom() - box.height()));
        const QRectF rect(topLeft, box);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 20, 205));
        painter.drawRoundedRect(rect, 3.0, 3.0);
        painter.setFont(font);
        painter.setPen(kind == Kind::ShapeHottest ? shapeColour : fill.lighter(130));
        if (kind == Kind::Coldest)
            painter.setPen(QColor(140, 190, 255));
        painter.drawText(rect, Qt::AlignCenter, text);
    }
    painter.restore();
}

void paintLegend(
    QPainter& painter, const ViewTransform& view, const QString& text, const QColor& colour)
{
    if (view.isNull() || text.isEmpty())
        return;
    QFont font;
    font.setBold(true);
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const double swatch = metrics.height() - 2.0;
    const QSizeF box(swatch + metrics.horizontalAdvance(text) + 14.0, metrics.height() + 6.0);
    // In the visible picture's top left corner, where no mark sits for long.
    const QRectF rect(QPointF(view.visible().topLeft()) + QPointF(6.0, 6.0), box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20, 205));
    painter.drawRoundedRect(rect, 3.0, 3.0);
    const QRectF square(rect.left() + 4.0, rect.top() + 4.0, swatch, swatch);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(colour);
    painter.drawRect(square);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(
        rect.adjusted(swatch + 8.0, 0, -4.0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
}
