/*
 * Fills the widget's exposed area with m_colour on each paint event, ahead of the widget's own
 * drawing.
 */
#include "backgroundfill.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

BackgroundFill::BackgroundFill(QWidget* widget, const QColor& colour)
    : QObject(widget)
    , m_colour(colour)
{
    widget->installEventFilter(this);
}

bool BackgroundFill::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter(widget);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), m_colour);
    }
    // The event goes on, so the widget paints over the fill.
    return false;
}
