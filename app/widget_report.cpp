// The PDF photo report of the shown shot: the window asks for the file, gathers what it shows
// and hands it to the report, which draws and writes it.

#include "widget.h"
#include "ui_viewerpage.h"
#include "ui_widget.h"

#include "keptview.h"
#include "photoreport.h"
#include "programtexts.h"
#include "reportfilename.h"
#include "reportscale.h"
#include "selmodel.h"
#include "shotsession.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTableWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

void Widget::setSaveFileDialog(const SaveFileDialog& dialog)
{
    m_saveFileDialog = dialog;
}

void Widget::on_actionExport_triggered()
{
    exportReport();
}

void Widget::exportReport()
{
    // The action sits in the viewer's tool bar, shown only while a shot is open.
    if (!currentFile())
        return;

    const QString fileName = askReportFile(currentFile()->fileInfo().fileName());
    if (fileName.isEmpty())
        return; // cancelled: nothing changes
    m_session->save();
    writeReport(fileName, { shownReportInput() });
}

QString Widget::askReportFile(const QString& shotFileName)
{
    // The dialog offers SHOTNAME.pdf in the remembered folder.
    const QString suggested
        = ReportFileName::suggested(dialogStartFolder(m_preExportDir), shotFileName);
    const QString chosen
        = m_saveFileDialog(this, QString(), suggested, QStringLiteral("PDF file(*.pdf)"));
    const QString fileName = ReportFileName::withPdfSuffix(chosen);
    // The dialog asked about the name as typed; a file under the completed name is not
    // replaced without asking.
    if (fileName != chosen && QFileInfo::exists(fileName)
        && QMessageBox::question(this, QString(),
               tr("%1 already exists. Do you want to replace it?")
                   .arg(QDir::toNativeSeparators(fileName)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        return QString();
    }
    return fileName;
}

ReportInput Widget::shownReportInput()
{
    ReportInput input = m_session->reportInput(m_language);
    input.applicationName = ProgramTexts::applicationName;
    input.creator = ProgramTexts::applicationName + QLatin1Char(' ') + ProgramTexts::version;
    return input;
}

bool Widget::writeReport(const QString& fileName, const QVector<ReportInput>& shots)
{
    PhotoReport report;
    const bool written = report.write(fileName, shots);
    // The next dialog starts in the folder chosen, when it is one that can be written.
    if (report.fileOpened())
        m_preExportDir = QFileInfo(fileName).absolutePath();
    if (!written) {
        // A failure is never reported as success, and a file that was not written is not opened.
        showFailure(tr("Data export failed."), report.errorString());
        return false;
    }
    QMessageBox::information(this, QString(),
        tr("Data export successful: %1").arg(QDir::toNativeSeparators(fileName)), QMessageBox::Ok);
    openPdf(fileName);
    return true;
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

void Widget::setUpReportOfSelection()
{
    // Several shots are chosen as in a file manager: Ctrl adds one, Shift a run.
    m_listerWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lister2Widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    actReportSelection = new QAction(tr("Report of selection"), this);
    actReportSelection->setObjectName(QStringLiteral("actReportSelection"));
    connect(actReportSelection, &QAction::triggered, this, &Widget::slotReportSelectionTriggered);
}

void Widget::reportOfSelection()
{
    const QVector<IImageFile*> files = selectedFiles();
    if (files.isEmpty())
        return;
    const QString fileName = askReportFile(files.first()->fileInfo().fileName());
    if (fileName.isEmpty())
        return;

    // Each shot is shown in turn with its kept annotations and reported as its own export
    // would report it; then the window shows what it showed before.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    IImageFile* shownBefore = currentFile();
    const int tabBefore = ui->tabWidget->currentIndex();
    m_session->save();
    // A shot without kept view settings is reported in the palette and isotherm shown now, not
    // in those of the shot reported before it; and they are shown again afterwards.
    KeptView shownNow = m_session->shownView();
    shownNow.reference = -1;
    QVector<ReportInput> shots;
    QStringList unreadable;
    for (IImageFile* file : files) {
        m_session->restoreView(shownNow, {});
        openInViewer(file);
        if (currentFile() == file)
            shots.append(shownReportInput());
        else
            unreadable.append(file->fileInfo().fileName());
    }
    m_session->restoreView(shownNow, {});
    if (shownBefore)
        openInViewer(shownBefore);
    else
        m_session->close();
    ui->tabWidget->setCurrentIndex(tabBefore);
    QApplication::restoreOverrideCursor();

    if (!unreadable.isEmpty()) {
        statusBar()->showMessage(
            tr("Not in the report, as they cannot be read: %1").arg(unreadable.join(", ")));
    }
    if (shots.isEmpty()) {
        QMessageBox::warning(this, QString(), tr("Data export failed."), QMessageBox::Ok);
        return;
    }
    writeReport(fileName, shots);
}

void Widget::slotReportSelectionTriggered()
{
    reportOfSelection();
}
