/*
 * Mounts a tmpfs of a given size over a temporary folder, so that a test can really run out of
 * disk space. The constructor first enters a private mount namespace and then mounts; whichever
 * step fails leaves its cause in m_skipReason and m_mounted false. leaveFree() then uses up the
 * room with a filler file.
 */
#include "smalldisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Enters a mount namespace of this process's own, once, and stops mounts there from reaching
// the machine's namespace.
QString enterPrivateMountNamespace()
{
    // The static runs this once per process: later disks share the namespace and get the same
    // answer, a failure included.
    static const QString reason = [] {
        if (::geteuid() != 0)
            return QStringLiteral("a small full disk needs root to mount a tmpfs; not running as root");
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("cannot make a private mount namespace: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("cannot make the mounts private: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }();
    return reason;
}

} // namespace

SmallDisk::SmallDisk(int sizeKiB)
{
    if (!m_folder.isValid()) {
        m_skipReason = QStringLiteral("cannot make a temporary folder");
        return;
    }
    m_skipReason = enterPrivateMountNamespace();
    if (!m_skipReason.isEmpty())
        return;
    const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs",
                MS_NOSUID | MS_NODEV, options.constData())
        != 0) {
        m_skipReason = QStringLiteral("cannot mount a tmpfs: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while files on the disk are still open. It has to come before m_folder
    // is destroyed, which then removes the bare folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs st;
    if (::statvfs(QFile::encodeName(m_folder.path()).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

bool SmallDisk::leaveFree(qint64 bytes)
{
    const qint64 fill = freeBytes() - bytes;
    if (!m_mounted || fill < 0)
        return false;
    QFile filler(m_folder.path() + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(int(qMin<qint64>(fill, 4096)), '\0');
    qint64 left = fill;
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop counts down by what was accepted.
        const qint64 n = filler.write(block.constData(), qMin<qint64>(left, block.size()));
        if (n <= 0)
            return false;
        left -= n;
    }
    // Bytes still in the buffer take no room on the disk until they are flushed.
    return filler.flush();
}
