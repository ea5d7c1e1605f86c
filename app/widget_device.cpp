// The window's handling of the outside world other than shots: the action dispatch, the device
// link and its serial port, the removable drives, the message list and the user manual.

#include "widget.h"
#include "ui_widget.h"

#include "dlgabout.h"
#include "dlgsettings.h"
#include "filelocator.h"
#include "languagecode.h"
#include "programtexts.h"
#include "selmodel.h"
#include "toolicon.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QSerialPortInfo>
#include <QUrl>

void Widget::slotAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;

    if (action == ui->actionConnect) {
        // The action states follow the link's opened() signal, not this answer.
        if (!m_dmm->openDevice(m_serialDevice))
            QMessageBox::critical(this, QString(), tr("Failed to open device."), QMessageBox::Ok);
    } else if (action == ui->actionDisconnect) {
        m_dmm->closeDevice();
    } else if (action == ui->actionOption) {
        DlgSettings dialog(this);
        dialog.setLanguageIndex(LanguageCode::dialogIndex(m_language));
        dialog.setReopenLastFolder(m_browse->reopenLastFolder());
        if (dialog.exec() == QDialog::Accepted) {
            // Takes effect at the next start, once written to options.xml at close.
            m_browse->setReopenLastFolder(dialog.reopenLastFolder());
            const QString code = LanguageCode::ofDialogIndex(dialog.languageIndex());
            if (code != m_language)
                m_language = code;
        }
    } else if (action == ui->actionClose) {
        close();
    } else if (action == ui->actionAbout) {
        DlgAbout dialog(ProgramTexts::version, this);
        dialog.setWindowTitle(tr("About"));
        dialog.exec();
    }
}

void Widget::slotDmmOpened()
{
    ui->actionConnect->setEnabled(false);
    ui->actionDisconnect->setEnabled(!ui->actionConnect->isEnabled());
    // Nothing in this window starts or stops readings, so Start stays off with Stop.
    ui->actionStart->setEnabled(false);
    ui->actionStop->setEnabled(false);
}

void Widget::slotDmmClosed()
{
    ui->actionConnect->setEnabled(true);
    ui->actionDisconnect->setEnabled(!ui->actionConnect->isEnabled());
    ui->actionStart->setEnabled(false);
    ui->actionStop->setEnabled(false);
}

void Widget::slotMessage(QString msg)
{
    // The list stays hidden in this window; messages are kept all the same, the latest ones.
    QListWidget* list = ui->listWidget;
    list->addItem(msg);
    while (list->count() > messageLimit)
        delete list->takeItem(0);
    list->scrollToBottom();
}

void Widget::slotDmmDisplay(const DmmData* data)
{
    // This window shows no readings.
    Q_UNUSED(data)
}

void Widget::slotUSBRefreshed()
{
    ui->actionConnect->setEnabled(cameraPortPresent());
}

bool Widget::cameraPortPresent()
{
    return !m_virtualPort->findPort(cameraVendorId, cameraProductId).isNull();
}

void Widget::slotDisksFresh(int count)
{
    Q_UNUSED(count)
    lstDriver->clear();
    const QStringList disks = m_uDisk->disks();
    for (const QString& disk : disks)
        new QListWidgetItem(ToolIcon::icon(QStringLiteral("SDCard")), disk, lstDriver);

    // An open drive may be the one that went away; a folder from the folder dialog stays open.
    if (m_browse->dirMode() == BrowseController::DriveMode)
        resetCollection(QString(), false);
}

void Widget::slotLstDriverItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // A drive is searched with all its sub-folders.
    loadFolder(item->text(), false);
    m_browse->setDirMode(BrowseController::DriveMode);
}

void Widget::on_actionClearMsg_triggered()
{
    ui->listWidget->clear();
}

void Widget::on_actionManual_triggered()
{
    // Looked for in the current folder, then next to the program.
    const QString path = FileLocator::locate(manualFileName());
    if (path.isEmpty()) {
        QMessageBox::information(this, QString(),
            tr("The user manual \"%1\" is not installed; it belongs next to the program in %2.")
                .arg(manualFileName(),
                    QDir::toNativeSeparators(QCoreApplication::applicationDirPath())),
            QMessageBox::Ok);
        return;
    }
    ReportController::openPdf(this, path);
}

void Widget::on_actionTest_triggered() { }
