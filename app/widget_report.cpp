// The PDF photo report of the shown shot: the window asks for the file, gathers what it shows
// and hands it to the report, which draws and writes it.

#include "widget.h"
#include "ui_widget.h"

#include "photoreport.h"
#include "programtexts.h"
#include "reportscale.h"
#include "selmodel.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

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

    const QString fileName = m_saveFileDialog(
        this, QString(), dialogStartFolder(m_preExportDir), QStringLiteral("PDF file(*.pdf)"));
    if (fileName.isEmpty())
        return; // cancelled: nothing changes
    saveShownAnnotations();

    ReportInput input = ReportInput::fromShot(
        m_currentFile, m_locale, *m_selModel, ui->editRemarks->toPlainText());
    input.picture = m_viewer->viewPixmap().toImage();
    input.language = m_language;
    input.applicationName = ProgramTexts::applicationName;
    input.creator = ProgramTexts::applicationName + QLatin1Char(' ') + ProgramTexts::version;
    input.scale
        = colourScaleOf(*m_currentFile->data(), m_rangeMin, m_rangeMax, input.unit, m_locale);

    PhotoReport report;
    const bool written = report.write(fileName, input);
    // The next dialog starts in the folder chosen, when it is one that can be written.
    if (report.fileOpened())
        m_preExportDir = QFileInfo(fileName).absolutePath();
    if (!written) {
        // A failure is never reported as success, and a file that was not written is not opened.
        showFailure(tr("Data export failed."), report.errorString());
        return;
    }
    QMessageBox::information(this, QString(), tr("Data export successful."), QMessageBox::Ok);
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
