// The measurement table: rows of the viewer's shapes, selection in step with the viewer, and
// the context menus of the event filter.

#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "selmodel.h"
#include "tablecopy.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

void Widget::setCurrentSelRow(int row, int column)
{
    const QModelIndex index = m_selModel->index(row, column);
    if (index.isValid())
        viewerPage()->tblImageSels->setCurrentIndex(index);
}

void Widget::setUpCopying()
{
    // Ctrl+C copies the table that has the keyboard; both tables offer Copy in their menus.
    actCopySels = new QAction(tr("Copy"), this);
    actCopySels->setObjectName(QStringLiteral("actCopySels"));
    actCopySels->setShortcut(QKeySequence::Copy);
    actCopySels->setShortcutContext(Qt::WidgetShortcut);
    connect(actCopySels, &QAction::triggered, this, &Widget::copyMeasurements);

    actCopyInfo = new QAction(tr("Copy"), this);
    actCopyInfo->setObjectName(QStringLiteral("actCopyInfo"));
    actCopyInfo->setShortcut(QKeySequence::Copy);
    actCopyInfo->setShortcutContext(Qt::WidgetShortcut);
    connect(actCopyInfo, &QAction::triggered, this, &Widget::copyImageInfo);
}

void Widget::setUpTableCopying()
{
    m_page->tblImageSels->addAction(actCopySels);
    m_page->tblImageInfo->addAction(actCopyInfo);
    // A click gives it the keyboard, for Ctrl+C; it still shows no selection.
    m_page->tblImageInfo->setFocusPolicy(Qt::ClickFocus);
    m_page->tblImageInfo->installEventFilter(this);
}

void Widget::copyMeasurements()
{
    // The selected rows, or every row when none is selected.
    QList<int> rows;
    const QModelIndexList selected = viewerPage()->tblImageSels->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    QGuiApplication::clipboard()->setText(TableCopy::rows(*m_selModel, rows));
}

void Widget::copyImageInfo()
{
    QVector<QPair<QString, QString>> pairs;
    const QTableWidget* table = viewerPage()->tblImageInfo;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row) || !table->item(row, 0) || !table->item(row, 1))
            continue;
        pairs.append({ table->item(row, 0)->text(), table->item(row, 1)->text() });
    }
    QGuiApplication::clipboard()->setText(TableCopy::labelValues(pairs));
}

void Widget::slotImageViewerShapeParamUpdate(QObject* shape, SelParam* param)
{
    // The viewer reports a shape again whenever its values change (a move let go, every shape
    // on a change of unit): its row is updated wherever it stands, and only a shape not listed
    // yet gets a new row and a new name.
    const int row = m_selModel->rowOfShape(shape);
    if (row >= 0) {
        // Updating resets the model; the row the user had current stays current.
        const QModelIndex current = viewerPage()->tblImageSels->currentIndex();
        m_selModel->updateShape(row, shape, param);
        if (current.isValid())
            setCurrentSelRow(current.row(), current.column());
        else
            setCurrentSelRow(row);
    } else {
        SelItem item;
        item.shape = shape;
        item.param = param;
        const int count = m_selModel->addShape(item);
        viewerPage()->tblImageSels->scrollToBottom();
        setCurrentSelRow(count - 1);
    }
    // The header sizes its sections to the texts only when told: a new row of wider texts
    // ("Rectangle", "110.6") would be cut off otherwise.
    viewerPage()->tblImageSels->resizeColumnsToContents();
}

void Widget::slotImageViewerSelectedShape(const QObject* shape)
{
    if (!shape) {
        // A click beside every shape deselects in the viewer; the table follows.
        viewerPage()->tblImageSels->clearSelection();
        viewerPage()->tblImageSels->setCurrentIndex(QModelIndex());
        return;
    }
    const int row = m_selModel->rowOfShape(shape);
    if (row >= 0)
        setCurrentSelRow(row);
}

void Widget::slotImageViewerRemovedShape(const QObject* shape)
{
    m_selModel->removeShape(shape);
}

void Widget::slotTblImageSelsClicked(QModelIndex index)
{
    if (index.isValid())
        m_viewer->selectShape(m_selModel->item(index.row()).shape);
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

    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QAction* action = nullptr;
    QAction* reportAction = nullptr;
    QAction* copy = nullptr;
    const QObject* rowShape = nullptr; // the measurement row under the mouse
    const QString name = obj->objectName();
    if (name == QLatin1String("tblImageSels")) {
        action = ui->actRemoveShape;
        copy = actCopySels;
        // Remove acts on the viewer's selected shape: a right-click on a row makes that row's
        // shape the selected one, so the row the user points at is the one removed.
        QTableView* table = viewerPage()->tblImageSels;
        const QModelIndex index
            = table->indexAt(table->viewport()->mapFromGlobal(menuEvent->globalPos()));
        if (index.isValid()) {
            rowShape = m_selModel->item(index.row()).shape;
            m_viewer->selectShape(rowShape);
        }
    } else if (name == QLatin1String("tblImageInfo")) {
        copy = actCopyInfo;
    } else if (name == QLatin1String("Lister") || name == QLatin1String("Lister2")) {
        if (!m_shotStore->files().isEmpty())
            action = name == QLatin1String("Lister") ? ui->actView : ui->actView2;
        if (action && !selectedFiles().isEmpty())
            reportAction = actReportSelection;
    }

    if (action || copy) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (action)
            menu->addAction(action);
        if (reportAction)
            menu->addAction(reportAction);
        if (copy)
            menu->addAction(copy);
        if (rowShape) {
            // The row's shape becomes (or stops being) the reference of the ΔT column.
            const bool isReference = m_selModel->reference() == rowShape;
            QAction* reference
                = menu->addAction(isReference ? tr("Clear reference") : tr("Set as reference"));
            reference->setObjectName(QStringLiteral("actReference"));
            connect(reference, &QAction::triggered, this, [this, rowShape, isReference] {
                m_selModel->setReference(isReference ? nullptr : rowShape);
                viewerPage()->tblImageSels->resizeColumnsToContents();
            });
        }
        menu->exec(menuEvent->globalPos());
    }
    return QMainWindow::eventFilter(obj, event);
}
