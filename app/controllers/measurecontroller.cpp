#include "measurecontroller.h"

#include "selmodel.h"
#include "tablecopy.h"
#include "toolicon.h"

#include "iimageviewer.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>

// The texts keep the window's translation context, "Widget".

MeasureController::MeasureController(IImageViewer* viewer, QWidget* window)
    : QObject(window)
    , m_viewer(viewer)
    , m_window(window)
    // The measurement table lives as long as the window.
    , m_model(new SelModel(window))
{
    createTools(window);
    createCopying(window);
}

void MeasureController::createTools(QWidget* window)
{
    m_tools.shapes = new QActionGroup(window);
    const auto newTool
        = [this](const char* name, const QString& icon, const QString& text, int tool) {
              auto* action = new QAction(ToolIcon::icon(icon), text, m_tools.shapes);
              action->setObjectName(QLatin1String(name));
              action->setCheckable(true);
              action->setProperty(toolNumberProperty, tool);
              return action;
          };
    const auto newAction = [window](const char* name, const QString& icon, const QString& text) {
        auto* action = new QAction(ToolIcon::icon(icon), text, window);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_tools.select = newTool(
        "actSelect", QStringLiteral("cursor"), QCoreApplication::translate("Widget", "Select"), 0);
    m_tools.dot
        = newTool("actDot", QStringLiteral("dot"), QCoreApplication::translate("Widget", "Dot"), 1);
    m_tools.line = newTool(
        "actLine", QStringLiteral("line"), QCoreApplication::translate("Widget", "Line"), 2);
    m_tools.rectangle = newTool("actRectangle", QStringLiteral("rectangle"),
        QCoreApplication::translate("Widget", "Rectangle"), 3);
    m_tools.circle = newTool(
        "actCircle", QStringLiteral("circle"), QCoreApplication::translate("Widget", "Circle"), 4);
    m_tools.eraser = newAction(
        "actEraser", QStringLiteral("eraser"), QCoreApplication::translate("Widget", "Remove"));
    m_tools.palette = newAction(
        "actPalette", QStringLiteral("palette"), QCoreApplication::translate("Widget", "Palette"));
    m_tools.removeAll = newAction("actRemoveAll", QStringLiteral("deleteAll"),
        QCoreApplication::translate("Widget", "Remove All"));
    m_tools.dot->setChecked(true);
    m_tools.shapes->setExclusive(true);
}

void MeasureController::createCopying(QWidget* window)
{
    // Ctrl+C copies the table that has the keyboard; both tables offer Copy in their menus.
    m_copyMeasurements = new QAction(QCoreApplication::translate("Widget", "Copy"), window);
    m_copyMeasurements->setObjectName(QStringLiteral("actCopySels"));
    m_copyMeasurements->setShortcut(QKeySequence::Copy);
    m_copyMeasurements->setShortcutContext(Qt::WidgetShortcut);
    connect(m_copyMeasurements, &QAction::triggered, this, &MeasureController::copyMeasurements);

    m_copyInfo = new QAction(QCoreApplication::translate("Widget", "Copy"), window);
    m_copyInfo->setObjectName(QStringLiteral("actCopyInfo"));
    m_copyInfo->setShortcut(QKeySequence::Copy);
    m_copyInfo->setShortcutContext(Qt::WidgetShortcut);
    connect(m_copyInfo, &QAction::triggered, this, &MeasureController::copyImageInfo);
}

void MeasureController::setTables(QTableView* measurements, QTableWidget* info)
{
    m_table = measurements;
    m_infoTable = info;
    m_table->setModel(m_model);
    // Rows made anew (a shot brought back) have none current: a new row waiting to be shown
    // is not made current after them.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_newRow = -1; });
    m_table->addAction(m_copyMeasurements);
    m_infoTable->addAction(m_copyInfo);
    // A click gives it the keyboard, for Ctrl+C; it still shows no selection.
    m_infoTable->setFocusPolicy(Qt::ClickFocus);
}

void MeasureController::applyShapeColor(const QColor& colour)
{
    m_shapeColor = colour;
    // Twice the bar's icon size, so the picture stays sharp on a bar at twice the scale.
    m_tools.palette->setIcon(
        QIcon(ToolIcon::tinted(QStringLiteral("palette"), QSize(32, 32), colour)));
}

void MeasureController::useTool(QAction* action, bool checked)
{
    if (!action)
        return;
    if (action == m_tools.removeAll) {
        // The rows go first: the viewer frees the shapes the rows point to.
        m_model->clear();
        m_viewer->removeAllShapes();
    } else if (action == m_tools.palette) {
        const QColor c = QColorDialog::getColor(m_viewer->shapeColor(), m_window, QString());
        if (c.isValid()) {
            m_viewer->setShapeColor(c);
            applyShapeColor(c);
        }
    } else if (action == m_tools.eraser) {
        m_viewer->removeSelectedShape();
    } else if (checked) {
        // The tool the exclusive group unchecks reports false and is ignored.
        m_viewer->setTool(action->property(toolNumberProperty).toInt());
    }
}

void MeasureController::setCurrentRow(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (index.isValid() && m_table)
        m_table->setCurrentIndex(index);
}

void MeasureController::refreshRows()
{
    const QModelIndex current = m_table ? m_table->currentIndex() : QModelIndex();
    m_model->refresh();
    if (current.isValid())
        setCurrentRow(current.row(), current.column());
}

const QObject* MeasureController::pointAtRow(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    const QObject* shape = m_model->item(index.row()).shape;
    m_viewer->selectShape(shape);
    return shape;
}

void MeasureController::addReferenceEntry(QMenu* menu, const QObject* shape)
{
    // The row's shape becomes (or stops being) the reference of the ΔT column.
    const bool isReference = m_model->reference() == shape;
    QAction* reference
        = menu->addAction(isReference ? QCoreApplication::translate("Widget", "Clear reference")
                                      : QCoreApplication::translate("Widget", "Set as reference"));
    reference->setObjectName(QStringLiteral("actReference"));
    connect(reference, &QAction::triggered, this, [this, shape, isReference] {
        m_model->setReference(isReference ? nullptr : shape);
        m_table->resizeColumnsToContents();
    });
}

void MeasureController::shapeParamUpdate(QObject* shape, SelParam* param)
{
    // The viewer reports a shape again whenever its values change (a move let go, every shape
    // on a change of unit): its row is updated wherever it stands, and only a shape not listed
    // yet gets a new row and a new name.
    const int row = m_model->rowOfShape(shape);
    if (row >= 0) {
        // The row the user had current stays current.
        const QModelIndex current = m_table ? m_table->currentIndex() : QModelIndex();
        m_model->updateShape(row, shape, param);
        if (current.isValid())
            setCurrentRow(current.row(), current.column());
        else
            setCurrentRow(row);
    } else {
        SelItem item;
        item.shape = shape;
        item.param = param;
        m_newRow = m_model->addShape(item) - 1;
    }
    showChanges();
}

void MeasureController::showChanges()
{
    // A new row becomes current and is scrolled to, and the header sizes its sections to the
    // texts, which it does only when told ("Rectangle", "110.6" would be cut off otherwise).
    // Both lay out and measure every row: while a shot brings back its kept shapes they are
    // done once after the last, which keeps restoring N shapes linear.
    if (!m_table)
        return;
    if (!m_model->isRestoring()) {
        showNow();
        return;
    }
    if (m_showPending)
        return;
    m_showPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_showPending = false;
            showNow();
        },
        Qt::QueuedConnection);
}

void MeasureController::showNow()
{
    if (!m_table)
        return;
    if (m_newRow >= 0) {
        m_table->scrollToBottom();
        setCurrentRow(m_newRow);
        m_newRow = -1;
    }
    m_table->resizeColumnsToContents();
    ++m_columnFits;
}

void MeasureController::selectedShape(const QObject* shape)
{
    if (!shape) {
        // A click beside every shape deselects in the viewer; the table follows.
        if (m_table) {
            m_table->clearSelection();
            m_table->setCurrentIndex(QModelIndex());
        }
        return;
    }
    const int row = m_model->rowOfShape(shape);
    if (row >= 0)
        setCurrentRow(row);
}

void MeasureController::removedShape(const QObject* shape)
{
    m_model->removeShape(shape);
}

void MeasureController::rowClicked(const QModelIndex& index)
{
    if (index.isValid())
        m_viewer->selectShape(m_model->item(index.row()).shape);
}

void MeasureController::copyMeasurements()
{
    // The selected rows, or every row when none is selected.
    QList<int> rows;
    if (m_table) {
        const QModelIndexList selected = m_table->selectionModel()->selectedRows();
        for (const QModelIndex& index : selected)
            rows.append(index.row());
    }
    QGuiApplication::clipboard()->setText(TableCopy::rows(*m_model, rows));
}

void MeasureController::copyImageInfo()
{
    if (!m_infoTable)
        return;
    QVector<QPair<QString, QString>> pairs;
    for (int row = 0; row < m_infoTable->rowCount(); ++row) {
        if (m_infoTable->isRowHidden(row) || !m_infoTable->item(row, 0)
            || !m_infoTable->item(row, 1))
            continue;
        pairs.append({ m_infoTable->item(row, 0)->text(), m_infoTable->item(row, 1)->text() });
    }
    QGuiApplication::clipboard()->setText(TableCopy::labelValues(pairs));
}
