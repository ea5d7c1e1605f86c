#include "toolbarfit.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace ToolBarFit {

int stepsToFit(const QVector<Button>& buttons, int fixed, int available)
{
    int lastStep = 0;
    for (const Button& button : buttons)
        lastStep = std::max(lastStep, button.group);
    for (int steps = 0; steps < lastStep; ++steps) {
        int width = fixed;
        for (const Button& button : buttons) {
            const bool alone = button.group > 0 && button.group <= steps;
            width += alone ? button.iconOnly : button.withText;
        }
        if (width <= available)
            return steps;
    }
    return lastStep;
}

}

ToolBarTextFit::ToolBarTextFit(QToolBar* bar, const QList<QList<QAction*>>& groups)
    : QObject(bar)
    , m_bar(bar)
    , m_groups(groups)
    , m_probe(new QToolButton(bar))
{
    // A child of the bar, so it measures with the bar's font and style sheet; never shown and
    // never one of the bar's actions, so the bar does not lay it out.
    m_probe->hide();
    m_bar->installEventFilter(this);
    scheduleRefit();
}

ToolBarTextFit::~ToolBarTextFit() = default;

bool ToolBarTextFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LanguageChange:
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            scheduleRefit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ToolBarTextFit::scheduleRefit()
{
    // Once per turn of the event loop, after the bar has taken its new size and texts.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        refit();
    });
}

int ToolBarTextFit::widthOf(QAction* action, int style) const
{
    m_probe->setFont(m_bar->font());
    m_probe->setIconSize(m_bar->iconSize());
    m_probe->setToolButtonStyle(Qt::ToolButtonStyle(style));
    m_probe->setIcon(action->icon());
    m_probe->setText(action->iconText());
    return m_probe->sizeHint().width();
}

void ToolBarTextFit::refit()
{
    if (!m_bar->isVisible() || m_bar->orientation() != Qt::Horizontal)
        return;
    const int textStyle = m_bar->toolButtonStyle();
    QVector<ToolBarFit::Button> buttons;
    QList<QToolButton*> toolButtons;
    // What the bar needs besides its buttons (margins, spacing, separators), from its own
    // layout: its size hint less the buttons as they are now.
    int fixed = m_bar->sizeHint().width();
    for (QAction* action : m_bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(action));
        if (!action->isVisible() || !button || qobject_cast<QWidgetAction*>(action))
            continue;
        int group = 0;
        for (int i = 0; i < m_groups.size() && group == 0; ++i) {
            if (m_groups.at(i).contains(action))
                group = i + 1;
        }
        fixed -= button->sizeHint().width();
        buttons.append(
            { widthOf(action, textStyle), widthOf(action, Qt::ToolButtonIconOnly), group });
        toolButtons.append(button);
    }
    m_steps = ToolBarFit::stepsToFit(buttons, fixed, m_bar->contentsRect().width());
    for (int i = 0; i < toolButtons.size(); ++i) {
        const int group = buttons.at(i).group;
        const bool alone = group > 0 && group <= m_steps;
        toolButtons.at(i)->setToolButtonStyle(
            alone ? Qt::ToolButtonIconOnly : Qt::ToolButtonStyle(textStyle));
    }
}
