/*
 * Catches right-clicks through an event filter on the watched widgets and builds a fresh menu for
 * each one. The widget's object name decides which entries it gets, so renaming a widget in the
 * form silently takes its menu away. The entries are shared actions owned elsewhere; what they do
 * is wired up by their owners.
 */
#include "contextmenucontroller.h"

#include "measurecontroller.h"

#include "ishotstore.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>

ContextMenuController::ContextMenuController(MeasureController* measure, IShotStore* shotStore,
    const Actions& actions, std::function<bool()> hasSelection, QWidget* window)
    : QObject(window)
    , m_measure(measure)
    , m_shotStore(shotStore)
    , m_actions(actions)
    , m_hasSelection(std::move(hasSelection))
    , m_window(window)
{
}

void ContextMenuController::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void ContextMenuController::silence(QWidget* widget)
{
    // One widget is remembered, so a second call takes the place of the first.
    m_silenced = widget;
    widget->installEventFilter(this);
}

bool ContextMenuController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    if (watched == m_silenced)
        return true;
    showMenu(watched, static_cast<QContextMenuEvent*>(event)->globalPos());
    return QObject::eventFilter(watched, event);
}

void ContextMenuController::showMenu(QObject* widget, const QPoint& globalPos)
{
    const QString name = widget->objectName();
    QAction* action = nullptr;
    QAction* reportAction = nullptr;
    QAction* copy = nullptr;
    const QObject* rowShape = nullptr; // the measurement row under the mouse
    if (name == QLatin1String("tblImageSels")) {
        action = m_actions.removeShape;
        copy = m_measure->copyMeasurementsAction();
        // Remove acts on the viewer's selected shape: a right-click on a row makes that row's
        // shape the selected one, so the row the user points at is the one removed.
        if (auto* table = qobject_cast<QTableView*>(widget)) {
            // indexAt() expects viewport coordinates, which differ from the table's own by the
            // headers and frame.
            const QPoint at = table->viewport()->mapFromGlobal(globalPos);
            rowShape = m_measure->pointAtRow(table->indexAt(at));
        }
    } else if (name == QLatin1String("tblImageInfo")) {
        copy = m_measure->copyInfoAction();
    } else if (name == QLatin1String("Lister") || name == QLatin1String("Lister2")) {
        // Without shots there is nothing to view, and without a view entry the report entry is not
        // offered either, even if hasSelection() would say yes.
        if (!m_shotStore->files().isEmpty())
            action = name == QLatin1String("Lister") ? m_actions.viewOfList : m_actions.viewOfTable;
        if (action && m_hasSelection())
            reportAction = m_actions.reportSelection;
    }
    if (!action && !copy)
        return;
    auto* menu = new QMenu(m_window);
    // exec() below blocks until the menu closes, and the menu then deletes itself; the added
    // actions survive because addAction() does not take ownership of them.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* entry : { action, reportAction, copy }) {
        if (entry)
            menu->addAction(entry);
    }
    if (rowShape)
        m_measure->addReferenceEntry(menu, rowShape);
    menu->exec(globalPos);
}
