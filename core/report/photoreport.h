#pragma once

#include "reportinput.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Writes the PDF photo report of one shot: page 1 with the photo information, the remarks and
// the picture, then as many pages as the measurement table needs. Runs on the GUI thread.
//
// The window's exportReport() asks for the file name, gathers the input from what it shows and
// hands both over in one call:
//
//     ReportInput input = ReportInput::fromShot(
//         m_currentFile, m_locale, *m_selModel, ui->editRemarks->toPlainText());
//     input.picture = m_imageViewer->viewPixmap().toImage();
//     input.language = m_language;
//     input.applicationName = QCoreApplication::applicationName();   // "Kelvo"
//
//     PhotoReport report;
//     const bool written = report.write(fileName, input);
//     if (report.fileOpened())
//         rememberedExportFolder = QFileInfo(fileName).absolutePath();
//     written ? information "Data export successful." and open the file
//             : warning "Data export failed." with report.errorString(); nothing is opened
//
// The report is drawn into memory and handed whole to the one file writer, which checks every
// write and renames the file into place only when every byte reached the disk, so a failed
// export never leaves a half-written report or harms the file it was to replace.
class PhotoReport
{
public:
    // Writes the report to fileName. True only when the painter started and ended and the file
    // was completely written; on false no file of that name was created or changed.
    bool write(const QString& fileName, const ReportInput& input);
    // Writes one document of several shots, in the order given: for each its page 1 and its
    // table pages, the pages numbered through the whole document.
    bool write(const QString& fileName, const QVector<ReportInput>& shots);

    // The whole PDF document of the shots, drawn in memory; empty (and error set) when it could
    // not be drawn.
    static QByteArray render(const QVector<ReportInput>& shots, QString* error = nullptr);

    // The document's title: the shot's file name, or the number of shots for several.
    static QString documentTitle(const QVector<ReportInput>& shots);

    // Whether the last write()'s target lies in a folder this user may write to.
    bool fileOpened() const { return m_fileOpened; }
    // Why the last write() failed, the system's own reason ("No space left on device") where
    // the disk refused it; empty after success.
    QString errorString() const { return m_errorString; }

private:
    bool m_fileOpened = false;
    QString m_errorString;
};
