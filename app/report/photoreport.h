#pragma once

#include "reportinput.h"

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
//             : warning "Data export failed." and leave the file alone
//
// The file is written through a temporary file and renamed into place only when every byte
// reached the disk, so a failed export never leaves a half-written report or harms the file it
// was to replace.
class PhotoReport
{
public:
    // Writes the report to fileName. True only when the painter started and ended and the file
    // was completely written; on false no file of that name was created or changed.
    bool write(const QString& fileName, const ReportInput& input);
    // Writes one document of several shots, in the order given: for each its page 1 and its
    // table pages, the pages numbered through the whole document.
    bool write(const QString& fileName, const QVector<ReportInput>& shots);

    // The document's title: the shot's file name, or the number of shots for several.
    static QString documentTitle(const QVector<ReportInput>& shots);

    // Whether the last write() could open its target for writing (the folder is writable).
    bool fileOpened() const { return m_fileOpened; }
    // Why the last write() failed, for diagnostics; empty after success.
    QString errorString() const { return m_errorString; }

private:
    bool m_fileOpened = false;
    QString m_errorString;
};
