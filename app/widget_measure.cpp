// The measurement table: rows of the viewer's shapes, selection in step with the viewer, and
// the context menus of the event filter.

#include "widget.h"
#include "ui_widget.h"

void Widget::slotImageViewerShapeParamUpdate(QObject* shape, SelParam* param)
{
    Q_UNUSED(shape)
    Q_UNUSED(param)
    // The measurement work fills this: adds or updates the shape's row.
}

void Widget::slotImageViewerSelectedShape(const QObject* shape)
{
    Q_UNUSED(shape)
    // The measurement work fills this: makes the shape's row current.
}

void Widget::slotImageViewerRemovedShape(const QObject* shape)
{
    Q_UNUSED(shape)
    // The measurement work fills this: removes the shape's row.
}

void Widget::slotTblImageSelsClicked(QModelIndex index)
{
    Q_UNUSED(index)
    // The measurement work fills this: selects the clicked row's shape in the viewer.
}

void Widget::on_actRemoveShape_triggered()
{
    // The measurement work fills this: removes the viewer's selected shape.
}

bool Widget::eventFilter(QObject* obj, QEvent* event)
{
    // The measurement work adds the context menus of the table, the listers and the tool bar.
    return QMainWindow::eventFilter(obj, event);
}
