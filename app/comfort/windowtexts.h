#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

class IImageFile;

// The texts that say what the window holds: its title, the status bar, the hints of an empty
// Photos tab and the reason a shot did not open.
class WindowTexts
{
    Q_DECLARE_TR_FUNCTIONS(WindowTexts)

public:
    // "Kelvo v1.03", and " – " with the subject (a folder's or a shot's name) when there is one.
    static QString title(const QString& subject);
    // The name a title gives a folder: its own name, or the whole path for a root.
    static QString folderName(const QString& folder);
    // "1 shot", "31 shots", with the locale's digit grouping.
    static QString shotCount(int count, const QLocale& locale);
    // The status bar's account of an open folder: the count and the path.
    static QString folderStatus(int count, const QString& folder, const QLocale& locale);

    static QString noFolderHint();
    static QString noShotsHint(const QString& folder, bool subFoldersHoldShots);

    // Why a shot did not open: the plug-in's own reason (the file object's "loadError"
    // property) when it gives one, else what the file itself shows.
    static QString loadFailure(IImageFile* file, const QLocale& locale);
};
