#include "atomicfilewriter.h"

#include "systemerror.h"
#include "temporaries.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {
namespace {

bool fail(QString* error, int code)
{
    if (error)
        *error = systemErrorText(code);
    return false;
}

bool writeAll(int fd, const char* data, qint64 size, int* code)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        if (written == 0) { // no progress and no reason: treat as a full disk
            *code = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The process's file-creation mask. Asking umask() for it means setting it for a moment, which
// changes what every other thread creates meanwhile (an export writes on many threads), so it is
// read from /proc where the kernel tells it, and asked for only once otherwise.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    static const mode_t fallback = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return fallback;
}

// A new file gets what open(…, 0666) would give it; a replaced regular file keeps its bits.
mode_t modeFor(const QByteArray& target)
{
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

// Makes the rename itself durable; 0 or the system's error code. Some file systems cannot sync
// a folder (EINVAL); the content is then as safe as that file system allows, which is not a
// failure of the write.
int syncFolderNamed(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int code = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return code;
}

} // namespace

bool writeFileAtomically(
    const QString& path, const QByteArray& content, QString* error, FolderSync folderSync)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // A short name of its own, so that a target name of any valid length can be written.
    QByteArray temporary = Temporaries::pattern(folder);

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    Temporaries::note(temporary);

    int code = 0;
    bool ok = ::fchmod(fd, modeFor(target)) == 0 || ((code = errno), false);
    ok = ok && writeAll(fd, content.constData(), content.size(), &code);
    ok = ok && (::fsync(fd) == 0 || ((code = errno), false));
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    // The file being replaced is held open across the rename: otherwise its last reference
    // goes inside rename(), which then frees all its data while holding the folder's lock, and
    // every other thread writing into that folder waits (spinning) for it.
    const int replaced = ok ? ::open(target.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
    ok = ok
        && (::rename(temporary.constData(), target.constData()) == 0 || ((code = errno), false));
    if (replaced >= 0)
        ::close(replaced);
    if (!ok)
        ::unlink(temporary.constData());
    Temporaries::forget(temporary);
    if (!ok)
        return fail(error, code);
    if (folderSync == FolderSync::PerFile)
        syncFolderNamed(folder);
    if (error)
        error->clear();
    return true;
}

bool makeFolders(const QString& path, QString* error, QList<QByteArray>* made)
{
    const QByteArray encoded = QFile::encodeName(path);
    // Each prefix that ends before a slash, then the whole path.
    for (int i = 1; i <= encoded.size(); ++i) {
        if (i < encoded.size() && encoded.at(i) != '/')
            continue;
        const QByteArray prefix = encoded.left(i);
        if (::mkdir(prefix.constData(), 0777) == 0) {
            if (made)
                made->append(prefix);
        } else if (errno != EEXIST) {
            return fail(error, errno);
        }
    }
    struct stat st;
    if (::stat(encoded.constData(), &st) != 0)
        return fail(error, errno);
    if (!S_ISDIR(st.st_mode))
        return fail(error, ENOTDIR);
    return true;
}

bool syncFolder(const QString& folder, QString* error)
{
    const int code = syncFolderNamed(QFile::encodeName(folder));
    if (code != 0)
        return fail(error, code);
    if (error)
        error->clear();
    return true;
}

} // namespace kelvo
