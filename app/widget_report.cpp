// The window's side of the PDF report: the export action, and the shots selected in the list in
// view for the report of a selection.

#include "widget.h"
#include "ui_widget.h"

#include <QListWidget>
#include <QStackedLayout>
#include <QTableWidget>

#include <algorithm>

void Widget::setSaveFileDialog(const SaveFileDialog& dialog)
{
    m_report->setSaveFileDialog(dialog);
}

void Widget::on_actionExport_triggered()
{
    exportReport();
}

void Widget::exportReport()
{
    m_report->exportShown(m_language);
}

void Widget::slotReportSelectionTriggered()
{
    reportOfSelection();
}

void Widget::reportOfSelection()
{
    // The window shows the tab it showed before once every shot was shown in turn.
    const int tabBefore = ui->tabWidget->currentIndex();
    m_report->reportOf(selectedFiles(), m_language,
        [this, tabBefore] { ui->tabWidget->setCurrentIndex(tabBefore); });
}

QVector<IImageFile*> Widget::selectedFiles() const
{
    // The shots selected in the list the user sees, in its order.
    QVector<QPair<int, IImageFile*>> rows;
    if (layListerStack->currentIndex() == 0) {
        for (QListWidgetItem* item : m_listerWidget->selectedItems()) {
            rows.append({ m_listerWidget->row(item),
                ListerRole::imageFileOf(item->data(ListerRole::ImageFile)) });
        }
    } else {
        for (const QModelIndex& index : m_lister2Widget->selectionModel()->selectedRows(1)) {
            rows.append(
                { index.row(), ListerRole::imageFileOf(index.data(ListerRole::ImageFile)) });
        }
    }
    std::sort(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVector<IImageFile*> files;
    for (const auto& row : qAsConst(rows)) {
        if (row.second)
            files.append(row.second);
    }
    return files;
}
