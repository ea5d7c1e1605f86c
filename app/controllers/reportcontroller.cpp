#include "reportcontroller.h"

#include "keptview.h"
#include "mimeapps.h"
#include "photoreport.h"
#include "reportdetails.h"
#include "recentfolders.h"
#include "reportfilename.h"
#include "shotsession.h"

#include "iimagefile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

// The texts keep the window's translation context, "Widget".

ReportController::ReportController(ShotSession* session, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_window(window)
    , m_detailsPath(ReportDetails::defaultPath())
    , m_saveFileDialog([](QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    })
{
}

void ReportController::exportShown(const QString& language)
{
    IImageFile* shown = m_session->currentFile();
    // The action sits in the viewer's tool bar, shown only while a shot is open.
    if (!shown)
        return;
    const QString fileName = askReportFile(shown->fileInfo().fileName());
    if (fileName.isEmpty())
        return; // cancelled: nothing changes
    m_session->save();
    writeReport(fileName, { shownReportInput(language) });
}

QString ReportController::askReportFile(const QString& shotFileName)
{
    // The dialog offers SHOTNAME.pdf in the remembered folder.
    const QString suggested
        = ReportFileName::suggested(RecentFolders::dialogStartFolder(m_exportFolder), shotFileName);
    const QString filter
        = QCoreApplication::translate("Widget", "PDF file") + QStringLiteral(" (*.pdf)");
    const QString chosen = m_saveFileDialog(m_window, QString(), suggested, filter);
    const QString fileName = ReportFileName::withPdfSuffix(chosen);
    // The dialog asked about the name as typed; a file under the completed name is not
    // replaced without asking.
    if (fileName != chosen && QFileInfo::exists(fileName)
        && QMessageBox::question(m_window, QString(),
               QCoreApplication::translate(
                   "Widget", "%1 already exists. Do you want to replace it?")
                   .arg(QDir::toNativeSeparators(fileName)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        return QString();
    }
    return fileName;
}

ReportInput ReportController::shownReportInput(const QString& language) const
{
    return m_session->reportInput(language, ReportDetails::load(m_detailsPath).ambient);
}

bool ReportController::writeReport(const QString& fileName, const QVector<ReportInput>& shots)
{
    PhotoReport report;
    report.setDetails(ReportDetails::load(m_detailsPath));
    const bool written = report.write(fileName, shots);
    // Text no font shows still goes into the report, but the user is told.
    if (!report.missingCharacters().isEmpty())
        emit message(PhotoReport::missingFontText(report.missingCharacters()));
    // The next dialog starts in the folder chosen, when it is one that can be written.
    if (report.fileOpened())
        m_exportFolder = QFileInfo(fileName).absolutePath();
    if (!written) {
        // A failure is never reported as success, and a file that was not written is not opened.
        emit failed(
            QCoreApplication::translate("Widget", "Data export failed."), report.errorString());
        return false;
    }
    QMessageBox::information(m_window, QString(),
        QCoreApplication::translate("Widget", "Data export successful: %1")
            .arg(QDir::toNativeSeparators(fileName)),
        QMessageBox::Ok);
    openPdf(m_window, fileName);
    return true;
}

void ReportController::reportOf(const QVector<IImageFile*>& files, const QString& language,
    const std::function<void()>& shownAgain)
{
    if (files.isEmpty())
        return;
    // A report of several shots is not named after one of them: "Report 2026-05-14.pdf".
    const QString fileName
        = askReportFile(files.size() == 1 ? files.first()->fileInfo().fileName()
                                          : QCoreApplication::translate("Widget", "Report %1")
                                                .arg(QDate::currentDate().toString(Qt::ISODate)));
    if (fileName.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList unreadable;
    const QVector<ReportInput> shots = gather(files, language, &unreadable);
    shownAgain();
    QApplication::restoreOverrideCursor();

    if (!unreadable.isEmpty()) {
        emit message(
            QCoreApplication::translate("Widget", "Not in the report, as they cannot be read: %1")
                .arg(unreadable.join(", ")));
    }
    if (shots.isEmpty()) {
        QMessageBox::warning(m_window, QString(),
            QCoreApplication::translate("Widget", "Data export failed."), QMessageBox::Ok);
        return;
    }
    writeReport(fileName, shots);
}

QVector<ReportInput> ReportController::gather(
    const QVector<IImageFile*>& files, const QString& language, QStringList* unreadable)
{
    IImageFile* shownBefore = m_session->currentFile();
    m_session->save(); // the user's own changes; the walk below keeps nothing
    const ShotSession::ShowingOnly showingOnly(m_session);
    // A shot without kept view settings is reported in the palette and isotherm shown now, not
    // in those of the shot reported before it; and they are shown again afterwards.
    KeptView shownNow = m_session->shownView();
    shownNow.reference = -1;
    QVector<ReportInput> shots;
    for (IImageFile* file : files) {
        m_session->restoreView(shownNow, {});
        m_openShot(file);
        if (m_session->currentFile() == file)
            shots.append(shownReportInput(language));
        else
            unreadable->append(file->fileInfo().fileName());
    }
    m_session->restoreView(shownNow, {});
    if (shownBefore)
        m_openShot(shownBefore);
    else
        m_session->close();
    return shots;
}

void ReportController::openPdf(QWidget* parent, const QString& path)
{
    // Qt counts a document as shown once the desktop's opener starts, whether or not a program
    // for it is installed; so that is asked first.
    const bool viewerInstalled
        = !MimeApps(MimeApps::fromEnvironment()).handlerOf(QStringLiteral("application/pdf")).isEmpty();
    if (viewerInstalled && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    QMessageBox::information(parent, QString(),
        QCoreApplication::translate("Widget",
            "%1 could not be shown: no program for PDF files was found. Install a PDF viewer "
            "(for example Evince or Okular) to open it.")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::Ok);
}
