/*
 * Reads files through a descriptor that has been checked to be a regular file, and fingerprints
 * files by their stat data. open() keeps the status it took, so size() and stamp() describe the
 * file as it was then, and read() needs a successful open() before it. readSmallFile() runs that
 * sequence and treats the size only as a first guess, since the file may grow meanwhile.
 */
#include "regularfile.h"

#include "systemerror.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kelvo {

FileStamp FileStamp::of(const struct stat& status)
{
    FileStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = status.st_size;
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

// Whatever makes stat fail, the result is the default stamp with size -1, and two such stamps
// compare equal; check isValid() before taking equality for "unchanged".
FileStamp FileStamp::ofPath(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileStamp();
    return of(status);
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFile::open(const QByteArray& path, QString* reason, Links links)
{
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    // O_NONBLOCK lets a pipe without a writer open at once, to be refused below; O_NOCTTY keeps a
    // terminal from becoming the controlling one. O_NOFOLLOW concerns only the last part of the
    // path, so links among its folders are still followed.
    m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (m_fd < 0) {
        // A file in the place of a folder on the way: nothing is at the path either.
        m_missing = errno == ENOENT || errno == ENOTDIR;
        if (m_missing)
            *reason = QStringLiteral("the file no longer exists");
        else if (errno == ELOOP && links == Links::Refuse)
            *reason = QStringLiteral("a link stands in its place");
        else
            *reason = QStringLiteral("cannot be read: ") + systemErrorText(errno);
        return false;
    }
    // Asking the descriptor rather than the path again ties the check to the file really opened,
    // even if the path is replaced in between.
    if (::fstat(m_fd, &m_status) != 0) {
        *reason = QStringLiteral("cannot be read: ") + systemErrorText(errno);
        return false;
    }
    if (!S_ISREG(m_status.st_mode)) {
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    return true;
}

int RegularFile::read(char* data, int length, QString* reason)
{
    int got = 0;
    while (got < length) {
        const ssize_t n = ::read(m_fd, data + got, size_t(length - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = QStringLiteral("cannot be read: ") + systemErrorText(errno);
            return -1;
        }
        if (n == 0)
            break;
        got += int(n);
    }
    return got;
}

bool readSmallFile(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* reason,
    RegularFile::Links links, bool* missing)
{
    RegularFile file;
    const bool opened = file.open(QFile::encodeName(path), reason, links);
    // Set before the early return, so the caller learns it on failure too.
    if (missing)
        *missing = file.missing();
    if (!opened)
        return false;
    if (file.size() > maxBytes) {
        *reason = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return false;
    }
    // One byte more than allowed tells a file that grew since fstat without reading it all.
    const int room = int(maxBytes) + 1;
    // The spare byte detects growth: for 10 bytes and a limit of 100 the buffer holds 11. Reading
    // 10 means the end was reached; reading 11 extends the buffer to 101, and a total of 101 is
    // refused.
    bytes->resize(int(qMin<qint64>(file.size(), maxBytes)) + 1);
    int got = file.read(bytes->data(), bytes->size(), reason);
    if (got < 0)
        return false;
    if (got == bytes->size()) {
        // Grew since fstat: read on up to the limit.
        bytes->resize(room);
        const int more = file.read(bytes->data() + got, room - got, reason);
        if (more < 0)
            return false;
        got += more;
    }
    if (got > maxBytes) {
        *reason = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return false;
    }
    bytes->resize(got);
    return true;
}

} // namespace kelvo
