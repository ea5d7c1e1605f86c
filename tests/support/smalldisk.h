#pragma once

#include <QString>
#include <QTemporaryDir>

// A real, small disk for tests of what happens when a write runs out of room: a tmpfs of a few
// KiB mounted at a temporary folder, in a mount namespace private to the test process, so the
// machine's own mounts never see it. Mounting needs root; without it skipReason() says why and
// the test skips:
//
//     SmallDisk disk(256);
//     if (!disk.isMounted())
//         QSKIP(qPrintable(disk.skipReason()));
//     QVERIFY(disk.leaveFree(16 * 1024));
class SmallDisk
{
public:
    explicit SmallDisk(int sizeKiB);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_folder.path(); }

    // Fills the disk with a hidden file until about `bytes` are left free.
    bool leaveFree(qint64 bytes);
    qint64 freeBytes() const;

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_skipReason;
};
