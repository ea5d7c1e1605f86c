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
    if (!m_currentFile)
        return;

    const QString fileName = askReportFile(m_currentFile->fileInfo().fileName());
    if (fileName.isEmpty())
        return; // cancelled: nothing changes
    saveShownAnnotations();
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
    ReportInput input = ReportInput::fromShot(
        m_currentFile, m_locale, *m_selModel, viewerPage()->editRemarks->toPlainText());
    input.picture = m_viewer->viewPixmap().toImage();
    input.language = m_language;
    input.applicationName = ProgramTexts::applicationName;
    input.creator = ProgramTexts::applicationName + QLatin1Char(' ') + ProgramTexts::version;
    // The bar in the palette the picture is shown in and the isotherm's band, as the viewer
    // tells them; the isotherm's pixels are in the picture already.
    QVariantList table;
    QMetaObject::invokeMethod(m_viewerFrame, "paletteTable", Q_RETURN_ARG(QVariantList, table));
    QVector<QRgb> shownPalette;
    for (const QVariant& colour : qAsConst(table))
        shownPalette.append(QRgb(colour.toUInt()));
    QVariantMap isotherm;
    QMetaObject::invokeMethod(m_viewerFrame, "isothermRecord", Q_RETURN_ARG(QVariantMap, isotherm));
    std::optional<ReportScaleBand> band;
    if (isotherm.contains(QStringLiteral("bandFrom"))) {
        band = ReportScaleBand { isotherm.value(QStringLiteral("bandFrom")).toDouble(),
            isotherm.value(QStringLiteral("bandTo")).toDouble(),
            isotherm.value(QStringLiteral("colour")).value<QColor>() };
    }
    input.scale = shownColourScale(
        *m_currentFile->data(), m_rangeMin, m_rangeMax, input.unit, m_locale, shownPalette, band);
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
                reinterpret_cast<IImageFile*>(
                    static_cast<quintptr>(item->data(ListerRole::ImageFile).toULongLong())) });
        }
    } else {
        for (const QModelIndex& index : m_lister2Widget->selectionModel()->selectedRows(1)) {
            rows.append({ index.row(),
                reinterpret_cast<IImageFile*>(
                    static_cast<quintptr>(index.data(ListerRole::ImageFile).toULongLong())) });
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
    IImageFile* shownBefore = m_currentFile;
    const int tabBefore = ui->tabWidget->currentIndex();
    saveShownAnnotations();
    // A shot without kept view settings is reported in the palette and isotherm shown now, not
    // in those of the shot reported before it; and they are shown again afterwards.
    KeptView shownNow = shownView();
    shownNow.reference = -1;
    QVector<ReportInput> shots;
    QStringList unreadable;
    for (IImageFile* file : files) {
        restoreView(shownNow, {});
        openInViewer(file);
        if (m_currentFile == file)
            shots.append(shownReportInput());
        else
            unreadable.append(file->fileInfo().fileName());
    }
    restoreView(shownNow, {});
    if (shownBefore) {
        openInViewer(shownBefore);
    } else {
        saveShownAnnotations();
        m_selModel->clear();
        m_viewer->setImageFile(nullptr);
        m_plate->setImageFile(nullptr);
    }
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
