/*
 * Turns folders, counts and shots into the sentences the window shows, without keeping any state.
 * Counts and sizes go through the caller's locale and paths through native separators. Most
 * functions only format what they are given, but loadFailure goes to the disk for a reason when
 * the shot's own object gives none.
 */
#include "windowtexts.h"

#include "programtexts.h"

#include "iimagefile.h"

#include <QDir>
#include <QFile>

QString WindowTexts::title(const QString& subject)
{
    const QString base
        = QStringLiteral("%1 v%2").arg(ProgramTexts::applicationName, ProgramTexts::version);
    return subject.isEmpty() ? base : base + QStringLiteral(" \u2013 ") + subject;
}

QString WindowTexts::folderName(const QString& folder)
{
    // cleanPath drops a trailing slash, so "/media/card/" gives "card"; with the slash kept,
    // fileName() would be empty. A root such as "/" has no name and is shown whole.
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(folder) : name;
}

QString WindowTexts::shotCount(int count, const QLocale& locale)
{
    return count == 1 ? tr("1 shot") : tr("%1 shots").arg(locale.toString(count));
}

QString WindowTexts::folderStatus(int count, const QString& folder, const QLocale& locale)
{
    // Both values go into one arg() call, so a "%1" inside a folder's name is not taken for a
    // placeholder.
    return tr("%1 in %2").arg(shotCount(count, locale), QDir::toNativeSeparators(folder));
}

QString WindowTexts::noFolderHint()
{
    return tr("Insert the camera's card, or choose Directory\u2026");
}

QString WindowTexts::noShotsHint(const QString& folder, bool subFoldersHoldShots)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (subFoldersHoldShots)
        return tr("%1 holds no shots of its own, but its sub-folders do.").arg(shown);
    return tr("%1 holds no shots.").arg(shown);
}

QString WindowTexts::loadFailure(IImageFile* file, const QLocale& locale)
{
    if (!file)
        return QString();
    const QFileInfo info = file->fileInfo();
    const QString name = info.fileName();
    auto* described = file->object() ? qobject_cast<IImageFile2*>(file->object()) : nullptr;
    const QString reason = described ? described->loadError() : QString();
    if (!reason.isEmpty())
        return tr("%1 did not open: %2").arg(name, reason);

    // The checks narrow down: missing, then unreadable, then readable but still refused, where the
    // size is the clue left to show.
    QFile probe(info.absoluteFilePath());
    if (!probe.exists())
        return tr("%1 is no longer there.").arg(name);
    if (!probe.open(QIODevice::ReadOnly))
        return tr("%1 cannot be read: %2").arg(name, probe.errorString());
    return tr("%1 is not a complete shot: %2 bytes").arg(name, locale.toString(probe.size()));
}
