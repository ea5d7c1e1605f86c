#pragma once

#include "reportinput.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class IImageFile;
class QWidget;
class ShotSession;

// Reporting: the PDF report of the shown shot and of a selection of shots. It asks for the
// file, gathers each shot as the window shows it (with its kept work), has the report written,
// tells the result and opens the written file.
class ReportController : public QObject
{
    Q_OBJECT

public:
    // The save-file dialog: (parent, caption, start folder, filter) -> the chosen file or an
    // empty text. QFileDialog::getSaveFileName unless replaced.
    using SaveFileDialog = std::function<QString(
        QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
    // Shows a shot in the viewer as the window does; false when it cannot be read.
    using ShotOpener = std::function<bool(IImageFile* file)>;

    ReportController(ShotSession* session, QWidget* window);

    void setSaveFileDialog(const SaveFileDialog& dialog) { m_saveFileDialog = dialog; }
    void setShotOpener(const ShotOpener& opener) { m_openShot = opener; }
    // Where the user's report details are kept (ReportDetails::defaultPath() unless changed).
    void setDetailsPath(const QString& path) { m_detailsPath = path; }
    QString detailsPath() const { return m_detailsPath; }
    // The folder the next dialog starts in: the one a report was last written to.
    QString exportFolder() const { return m_exportFolder; }
    void setExportFolder(const QString& folder) { m_exportFolder = folder; }
    // The report of the shown shot (nothing while none is shown), in language (the code of
    // the settings).
    void exportShown(const QString& language);
    // One report of files, each shown in turn with its kept work and reported as its own
    // export would report it; then the shot shown before is shown again, and shownAgain is
    // called before the result is told.
    void reportOf(const QVector<IImageFile*>& files, const QString& language,
        const std::function<void()>& shownAgain);
    // The report input of the shown shot, as the window shows it.
    ReportInput shownReportInput(const QString& language) const;

    // Opens a PDF with the system's program; says so when there is none.
    static void openPdf(QWidget* parent, const QString& path);

signals:
    // A failure for a warning box: text, and the system's reason under it.
    void failed(const QString& text, const QString& reason);
    // A text for the status bar.
    void message(const QString& text);

private:
    // The report file the user chooses, SHOTNAME.pdf offered, ".pdf" added; empty: cancelled.
    QString askReportFile(const QString& shotFileName);
    // Writes the report and tells the result; the file is opened when it was written.
    bool writeReport(const QString& fileName, const QVector<ReportInput>& shots);
    QVector<ReportInput> gather(
        const QVector<IImageFile*>& files, const QString& language, QStringList* unreadable);

    ShotSession* const m_session;
    QWidget* const m_window;
    QString m_detailsPath;
    SaveFileDialog m_saveFileDialog;
    ShotOpener m_openShot;
    QString m_exportFolder;
};
