#pragma once

#include "reportdetails.h"
#include "reportinput.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Writes the report of one or several shots (ReportDocument) as a PDF or, for a file name
// ending in ".odt", as an OpenDocument text. The window's Export and report of a selection and
// kelvo-export's --pdf and --report all write through it.
//
// The report is made in memory and handed whole to the one file writer, which checks every
// write and renames the file into place only when every byte reached the disk, so a failed
// export never leaves a half-written report or harms the file it was to replace.
class PhotoReport
{
public:
    enum class Format {
        Pdf,
        Odt,
    };
    // Odt for a name ending in ".odt" (any case), otherwise Pdf.
    static Format formatOf(const QString& fileName);

    // The inspection details every page's header and the cover show.
    void setDetails(const ReportDetails& details) { m_details = details; }

    // Writes the report to fileName. True only when the document was made and the file was
    // completely written; on false no file of that name was created or changed.
    bool write(const QString& fileName, const ReportInput& input);
    // One document of several shots in the order given, opening with a cover page.
    bool write(const QString& fileName, const QVector<ReportInput>& shots);

    // The whole document of the shots in memory; empty (and error set) when it could not be
    // made. missing receives the characters no installed font shows.
    static QByteArray render(const QVector<ReportInput>& shots, const ReportDetails& details,
        Format format, QString* error = nullptr, QString* missing = nullptr);

    // The document's title: the shot's file name, or the number of shots for several.
    static QString documentTitle(const QVector<ReportInput>& shots);

    // Whether the last write()'s target lies in a folder this user may write to.
    bool fileOpened() const { return m_fileOpened; }
    // Why the last write() failed, the system's own reason ("No space left on device") where
    // the disk refused it; empty after success.
    QString errorString() const { return m_errorString; }
    // The characters of the last report that no installed font shows: they print as boxes, so
    // the caller tells the user. Empty when every text has a font.
    QString missingCharacters() const { return m_missing; }
    // The sentence that tells missing characters to a user; empty when there are none.
    static QString missingFontText(const QString& missing);

private:
    ReportDetails m_details;
    bool m_fileOpened = false;
    QString m_errorString;
    QString m_missing;
};
