#include "devicecontroller.h"

#include "browsecontroller.h"
#include "dlgabout.h"
#include "dlgsettings.h"
#include "filelocator.h"
#include "languagecode.h"
#include "programtexts.h"
#include "reportcontroller.h"
#include "toolicon.h"

#include "idmm.h"
#include "iudisk.h"
#include "serialdeviceinf.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>

// The texts keep the window's translation context, "Widget".

DeviceController::DeviceController(const Parts& parts, const Views& views, QWidget* window)
    : QObject(window)
    , m_parts(parts)
    , m_views(views)
    , m_window(window)
{
}

void DeviceController::trigger(QAction* action, const QString& language)
{
    if (!action)
        return;

    if (action == m_views.connect) {
        // The action states follow the link's opened() signal, not this answer.
        if (!m_parts.dmm->openDevice(m_parts.serialDevice))
            QMessageBox::critical(m_window, QString(),
                QCoreApplication::translate("Widget", "Failed to open device."), QMessageBox::Ok);
    } else if (action == m_views.disconnect) {
        m_parts.dmm->closeDevice();
    } else if (action == m_views.option) {
        showSettings(language);
    } else if (action == m_views.close) {
        m_window->close();
    } else if (action == m_views.about) {
        showAbout();
    }
}

void DeviceController::showSettings(const QString& language)
{
    DlgSettings dialog(m_window);
    dialog.setLanguageIndex(LanguageCode::dialogIndex(language));
    dialog.setReopenLastFolder(m_parts.browse->reopenLastFolder());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Takes effect at the next start, once written to options.xml at close.
    m_parts.browse->setReopenLastFolder(dialog.reopenLastFolder());
    const QString code = LanguageCode::ofDialogIndex(dialog.languageIndex());
    if (code != language)
        emit languageChosen(code);
}

void DeviceController::showAbout()
{
    DlgAbout dialog(ProgramTexts::version, m_window);
    dialog.setWindowTitle(QCoreApplication::translate("Widget", "About"));
    dialog.exec();
}

void DeviceController::linkOpened()
{
    setLinkActions(true);
}

void DeviceController::linkClosed()
{
    setLinkActions(false);
}

void DeviceController::setLinkActions(bool open)
{
    m_views.connect->setEnabled(!open);
    m_views.disconnect->setEnabled(open);
    // Nothing in this window starts or stops readings, so Start stays off with Stop.
    m_views.start->setEnabled(false);
    m_views.stop->setEnabled(false);
}

void DeviceController::addMessage(const QString& text)
{
    // The list stays hidden in this window; messages are kept all the same, the latest ones.
    QListWidget* list = m_views.messages;
    list->addItem(text);
    while (list->count() > messageLimit)
        delete list->takeItem(0);
    list->scrollToBottom();
}

void DeviceController::clearMessages()
{
    m_views.messages->clear();
}

void DeviceController::refreshPort()
{
    m_views.connect->setEnabled(cameraPortPresent());
}

bool DeviceController::cameraPortPresent() const
{
    return !m_parts.virtualPort->findPort(cameraVendorId, cameraProductId).isNull();
}

void DeviceController::listDrives()
{
    QListWidget* list = m_views.drives;
    list->clear();
    const QStringList disks = m_parts.uDisk->disks();
    for (const QString& disk : disks)
        new QListWidgetItem(ToolIcon::icon(QStringLiteral("SDCard")), disk, list);

    // A folder from the folder dialog stays open.
    if (m_parts.browse->dirMode() == BrowseController::DriveMode)
        emit openDriveChanged();
}

void DeviceController::openDrive(QListWidgetItem* item)
{
    if (!item)
        return;
    emit driveChosen(item->text());
    m_parts.browse->setDirMode(BrowseController::DriveMode);
}

void DeviceController::openManual()
{
    // Looked for in the current folder, then next to the program.
    const QString path = FileLocator::locate(manualFileName());
    if (path.isEmpty()) {
        QMessageBox::information(m_window, QString(),
            QCoreApplication::translate("Widget",
                "The user manual \"%1\" is not installed; it belongs next to the program in %2.")
                .arg(manualFileName(),
                    QDir::toNativeSeparators(QCoreApplication::applicationDirPath())),
            QMessageBox::Ok);
        return;
    }
    ReportController::openPdf(m_window, path);
}
