#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvo {

// Writes `content` to `path` so that `path` afterwards holds either its old content or all of
// the new one, never a part. The content goes to a temporary file beside `path`; every write's
// count is checked, the file is flushed to the disk, and only then renamed over `path`. A symbolic
// link at `path` is replaced itself and never followed, so nothing is written where it points.
// An existing regular file keeps its permission bits.
//
// On failure `path` is left as it was, the temporary file is removed, false is returned and
// `error` (if given) receives the system's reason, e.g. "No space left on device".
//
// The new name is made durable by a sync of the folder, unless the caller takes that on
// (FolderSync::ByCaller): a batch that writes many files into few folders syncs each folder once
// with syncFolder(), after its last rename and before it reports the files written.
enum class FolderSync { PerFile, ByCaller };
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr,
    FolderSync folderSync = FolderSync::PerFile);

// Makes the names of the files written into `folder` durable. A file system that cannot sync a
// folder (EINVAL) is not a failure; anything else gives false and the system's reason.
bool syncFolder(const QString& folder, QString* error = nullptr);

// Makes the folder at `path` and every missing folder above it. False with the system's reason
// ("Permission denied", "Not a directory") when that fails; made (if given) receives the folders
// made, outermost first, as encoded names.
bool makeFolders(const QString& path, QString* error = nullptr, QList<QByteArray>* made = nullptr);

} // namespace kelvo
