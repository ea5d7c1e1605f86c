#include "markpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace MarkPainter {
void paint(QPainter& painter, const ViewTransform& view, QPoint pixel, Kind kind,
    const QString& text, const QColor& shapeColour)
{
    if (view.isNull())
        return;
    const QPointF c = view.pixelCentre(pixel);
    // Big enough to find at fit, never smaller than the pixel itself when zoomed.
    const double size = std::max(6.0, view.scale() * 0.6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor fill;
    switch (kind) {
    case Kind::Hottest:
    case Kind::Coldest: {
        const bool hot = kind == Kind::Hottest;
        fill = hot ? QColor(230, 30, 30) : QColor(40, 110, 255);
        const double s = hot ? size : -size;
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
        QPointF topLeft = c + QPointF(size + 4.0, -box.height() / 2.0);
        // Kept inside the visible picture: to the left of the mark near the right edge.
        const QRectF visible(view.visible());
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
}
