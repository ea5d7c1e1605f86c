/*
 * Decides what a path opens, and searches sub-folders for shots. resolve() runs its checks in
 * order, existence, kind, name, then content, and leaves through refused() at the first that
 * fails. The file is therefore opened only once its name fits.
 */
#include "opentarget.h"

#include "shotfilename.h"
#include "shotview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQueue>

namespace {
OpenTarget refused(const QString& reason)
{
    OpenTarget target;
    target.reason = reason;
    return target;
}
}

OpenTarget OpenTarget::resolve(const QString& path)
{
    if (path.trimmed().isEmpty())
        return refused(tr("No folder or shot was named."));
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        return refused(tr("%1 is not there.").arg(shown));

    if (info.isDir()) {
        QDir dir(info.absoluteFilePath());
        // A folder needs both permissions: read to list its names, execute to reach the files in
        // it.
        if (!info.isReadable() || !info.isExecutable() || !dir.isReadable())
            return refused(tr("The folder %1 cannot be read.").arg(shown));
        OpenTarget target;
        target.kind = Folder;
        target.folder = QDir::cleanPath(info.absoluteFilePath());
        return target;
    }
    if (!info.isFile())
        return refused(tr("%1 is neither a folder nor a shot.").arg(shown));
    if (!kelvo::isShotFileName(info.fileName()))
        return refused(tr("%1 is not a shot of the camera (*.bmp).").arg(shown));
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return refused(tr("%1 cannot be read: %2").arg(shown, file.errorString()));
    // A BMP that is no shot opens nothing: its folder would count it as one.
    const QByteArray bytes = file.read(ShotLayout::extendedLength + 1);
    // At most one byte beyond extendedLength is read, so a huge file is not loaded whole, yet
    // still reaches parse() as longer than extendedLength.
    ShotFacts facts;
    const ShotFault fault
        = ShotParts::parse(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), &facts);
    if (fault != ShotFault::None)
        return refused(
            tr("%1 cannot be opened: %2").arg(shown, ShotParts::faultText(fault, facts)));

    OpenTarget target;
    target.kind = Shot;
    target.folder = QDir::cleanPath(info.absolutePath());
    target.shot = QDir::cleanPath(info.absoluteFilePath());
    return target;
}

// Walks breadth first with a queue, so shallow folders are looked at before deep ones. False also
// means that a limit was reached before a shot was found.
bool OpenTarget::subFoldersHoldShots(const QString& folder)
{
    constexpr int maxDepth = 4;
    constexpr int maxFolders = 2000;
    QQueue<QPair<QString, int>> pending;
    pending.enqueue({ folder, 0 });
    int visited = 0;
    while (!pending.isEmpty() && visited < maxFolders) {
        const auto [path, depth] = pending.dequeue();
        ++visited;
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                // Folders at depth 4 are still listed, but theirs are not queued. Skipping links
                // keeps the walk out of loops.
                if (!entry.isSymLink() && depth < maxDepth)
                    pending.enqueue({ entry.absoluteFilePath(), depth + 1 });
            } else if (depth > 0 && kelvo::isShotFileName(entry.fileName())) {
                // Depth 0 is the folder itself, whose own shots do not count.
                return true;
            }
        }
    }
    return false;
}
