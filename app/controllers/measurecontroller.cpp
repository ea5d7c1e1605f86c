#include "measurecontroller.h"

#include "selmodel.h"
#include "tablecopy.h"
#include "toolicon.h"

#include "iimageviewer.h"
#include "temperatureunit.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

// The texts keep the window's translation context, "Widget".

namespace {
// Draws the ΔT reference's row bold.
class ReferenceRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(SelModel::ReferenceRole).toBool())
            option->font.setBold(true);
    }
};
}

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
    m_table->setItemDelegate(new ReferenceRowDelegate(m_table));
    // Several rows may be selected for copying; the current row is the viewer's shape.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &MeasureController::followCurrentRow);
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

void MeasureController::showViewerSelection()
{
    if (!m_table)
        return;
    const QScopedValueRollback<bool> ownChange(m_showingSelection, true);
    const int row = m_model->rowOfShape(m_viewer->currentShape());
    if (row < 0) {
        m_table->clearSelection();
        m_table->setCurrentIndex(QModelIndex());
    } else {
        m_table->setCurrentIndex(m_model->index(row, 0));
    }
}

void MeasureController::followCurrentRow(const QModelIndex& current)
{
    // The table's own changes (a click, the arrow keys) move the viewer's selection; while the
    // controller shows the viewer's selection, the viewer has it already.
    if (m_showingSelection)
        return;
    m_viewer->selectShape(current.isValid() ? m_model->item(current.row()).shape : nullptr);
}

void MeasureController::refreshRows()
{
    m_model->refresh();
    showViewerSelection();
}

const QObject* MeasureController::pointAtRow(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    const QObject* shape = m_model->item(index.row()).shape;
    m_viewer->selectShape(shape);
    showViewerSelection();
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
        // The rows were reset: the viewer's shape is current again, by shape, not by row.
        showViewerSelection();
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
        m_model->updateShape(row, shape, param);
    } else {
        SelItem item;
        item.shape = shape;
        item.param = param;
        m_model->addShape(item);
        m_scrollToNew = true;
    }
    showChanges();
}

void MeasureController::showChanges()
{
    // Showing the viewer's selection and sizing the header's sections to the texts (which it
    // does only when told: "Rectangle", "110.6" would be cut off otherwise) lay out and measure
    // every row: while a shot brings back its kept shapes they are done once after the last,
    // which keeps restoring N shapes linear.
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
    if (m_scrollToNew) {
        m_table->scrollToBottom();
        m_scrollToNew = false;
    }
    // Updating resets the rows; a new shape is the viewer's selected one.
    showViewerSelection();
    m_table->resizeColumnsToContents();
    ++m_columnFits;
}

void MeasureController::selectedShape(const QObject*)
{
    // A click beside every shape deselects in the viewer; the table follows either way.
    showViewerSelection();
}

void MeasureController::removedShape(const QObject* shape)
{
    // The row goes without making its neighbour the viewer's selection; the viewer, which still
    // holds the shape while it reports it, drops its selection afterwards.
    const QScopedValueRollback<bool> ownChange(m_showingSelection, true);
    m_model->removeShape(shape);
    if (m_table) {
        m_table->clearSelection();
        m_table->setCurrentIndex(QModelIndex());
    }
}

void MeasureController::rowClicked(const QModelIndex& index)
{
    // A click on the current row after the viewer deselected it selects it again.
    if (index.isValid())
        m_viewer->selectShape(m_model->item(index.row()).shape);
}

void MeasureController::copyMeasurements()
{
    // The rows the user picked when several are selected; otherwise the whole table, since one
    // highlighted row is the viewer's shape, not a choice of what to copy.
    QList<int> rows;
    if (m_table) {
        const QModelIndexList selected = m_table->selectionModel()->selectedRows();
        if (selected.size() > 1) {
            for (const QModelIndex& index : selected)
                rows.append(index.row());
        }
    }
    // Titles with the unit, which a spreadsheet receiving the values would not know.
    IImageFile* file = m_viewer->imageFile();
    const QString unit = file ? kelvo::unitText(file->unit()) : QString();
    QStringList titles;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        titles.append(SelModel::holdsTemperatures(column) && !unit.isEmpty()
                ? QStringLiteral("%1 (%2)").arg(title, unit)
                : title);
    }
    QGuiApplication::clipboard()->setText(TableCopy::rows(*m_model, rows, titles));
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
