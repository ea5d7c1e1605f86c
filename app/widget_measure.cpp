// The window's side of measuring: the viewer's reports and the table's clicks handed to the
// measure controller, and the context menus of the event filter.

#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

void Widget::slotImageViewerShapeParamUpdate(QObject* shape, SelParam* param)
{
    viewerPage(); // the table shows the row
    m_measure->shapeParamUpdate(shape, param);
}

void Widget::slotImageViewerSelectedShape(const QObject* shape)
{
    viewerPage();
    m_measure->selectedShape(shape);
}

void Widget::slotImageViewerRemovedShape(const QObject* shape)
{
    m_measure->removedShape(shape);
}

void Widget::slotTblImageSelsClicked(QModelIndex index)
{
    m_measure->rowClicked(index);
}

void Widget::on_actRemoveShape_triggered()
{
    // The row goes when the viewer reports the removal.
    m_viewer->removeSelectedShape();
}

bool Widget::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return QMainWindow::eventFilter(obj, event);
    if (obj == ui->mainToolBar)
        return true; // the main tool bar offers no menu of its own
    showContextMenu(obj->objectName(), static_cast<QContextMenuEvent*>(event)->globalPos());
    return QMainWindow::eventFilter(obj, event);
}

void Widget::showContextMenu(const QString& name, const QPoint& globalPos)
{
    QAction* action = nullptr;
    QAction* reportAction = nullptr;
    QAction* copy = nullptr;
    const QObject* rowShape = nullptr; // the measurement row under the mouse
    if (name == QLatin1String("tblImageSels")) {
        action = ui->actRemoveShape;
        copy = m_measure->copyMeasurementsAction();
        // Remove acts on the viewer's selected shape: a right-click on a row makes that row's
        // shape the selected one, so the row the user points at is the one removed.
        QTableView* table = viewerPage()->tblImageSels;
        rowShape
            = m_measure->pointAtRow(table->indexAt(table->viewport()->mapFromGlobal(globalPos)));
    } else if (name == QLatin1String("tblImageInfo")) {
        copy = m_measure->copyInfoAction();
    } else if (name == QLatin1String("Lister") || name == QLatin1String("Lister2")) {
        if (!m_shotStore->files().isEmpty())
            action = name == QLatin1String("Lister") ? ui->actView : ui->actView2;
        if (action && !selectedFiles().isEmpty())
            reportAction = actReportSelection;
    }
    if (!action && !copy)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* entry : { action, reportAction, copy }) {
        if (entry)
            menu->addAction(entry);
    }
    if (rowShape)
        m_measure->addReferenceEntry(menu, rowShape);
    menu->exec(globalPos);
}
