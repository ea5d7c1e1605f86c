#pragma once

#include <QCoreApplication>
#include <QString>

// What a path given on the command line or dropped on the window opens: a folder (its own
// shots), or a shot (its folder, then the shot in the viewer). Anything else is refused with a
// sentence that names the path and says why.
struct OpenTarget
{
    Q_DECLARE_TR_FUNCTIONS(OpenTarget)

public:
    enum Kind { Refused, Folder, Shot };

    Kind kind = Refused;
    QString folder; // the folder to open (absolute)
    QString shot; // the shot to show (absolute), for Shot
    QString reason; // for Refused

    static OpenTarget resolve(const QString& path);

    // Whether a shot lies in a sub-folder of folder, a few levels deep at most: the answer for
    // a card's root folder, whose shots the camera keeps in sub-folders. Links to folders are not
    // followed, and a huge tree is given up on rather than walked.
    static bool subFoldersHoldShots(const QString& folder);
};
