/*
 * Lays child widgets out from left to right at their size hints and starts a new line when the
 * next one would not fit. The size queries run the same pass only to measure, while a resize or
 * layout request runs it to move the widgets, so the reported height agrees with the placement.
 */
#include "flowrow.h"

#include <QEvent>

#include <algorithm>

FlowRow::FlowRow(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowRow::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_widgets.append(widget);
    updateGeometry();
}

QSize FlowRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QWidget* widget : m_widgets) {
        width += (width > 0 ? spacing : 0) + widget->sizeHint().width();
        height = std::max(height, widget->sizeHint().height());
    }
    return QSize(width, height);
}

QSize FlowRow::minimumSizeHint() const
{
    int width = 0;
    for (const QWidget* widget : m_widgets)
        width = std::max(width, widget->sizeHint().width());
    return QSize(width, arrange(width, false));
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

void FlowRow::resizeEvent(QResizeEvent*)
{
    arrange(width(), true);
}

bool FlowRow::event(QEvent* event)
{
    // New texts (another language) change what fits on a line.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::LanguageChange) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

int FlowRow::arrange(int width, bool place) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget* widget : m_widgets) {
        const QSize hint = widget->sizeHint();
        // x already includes the gap after the previous widget: in a width of 100, after a widget
        // of 60, one of 36 still fits (64 + 36) and one of 37 wraps. Without x > 0, a first widget
        // wider than the row would be pushed down by a gap.
        if (x > 0 && x + hint.width() > width) {
            x = 0;
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        if (place)
            widget->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight;
}
