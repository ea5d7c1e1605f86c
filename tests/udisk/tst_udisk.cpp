/*
 * These tests follow a drive from a line in the mount table to the signal that tells the program
 * about it. MountTable splits the text into entries, DriveProbe decides from them, /sys and the
 * media folders which mount points are drives, and DriveWatcher repeats that scan when the table
 * changes and emits disksFresh with the number of drives. FakeSystem supplies a written table and
 * folders, so most cases need no hardware or privileges. Its table has to be written before a
 * watcher is created if the starting state matters. The last two tests use the kernel's own table
 * and the built plugin.
 */
#include "driveprobe.h"
#include "drivewatcher.h"
#include "mounttable.h"

#include "iudisk.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {
// A machine for the watcher: a written mount table, a fake /sys tree and a media folder, all in
// a temporary folder.
class FakeSystem
{
public:
    // sys/block must exist before addDisk puts its links there. The media folder and the table are
    // made only when mountPoint or writeTable is called, so a test can also start without them.
    FakeSystem()
        : m_root(new QTemporaryDir)
    {
        QDir(path()).mkpath("sys/block");
    }

    QString path() const { return m_root->path(); }
    QString sys() const { return path() + "/sys"; }
    QString media() const { return path() + "/media"; }
    QString table() const { return path() + "/mounts"; }
    // The braces fill the fields in order: mount table, /sys, then the list of media folders.
    DrivePaths paths() const { return { table(), sys(), { media() } }; }

    // A disk in /sys/block, its device folder at devicePath (below /sys/devices), with its
    // partitions and its removable flag.
    void addDisk(const QString& disk, const QString& devicePath, bool removable,
        const QStringList& partitions = {})
    {
        // As in the kernel's tree, the real folder lies below devices and sys/block holds only a
        // link to it. Following the link gives a path that names the bus, such as usb2 or
        // mmc_host, which the flag file alone does not tell.
        const QString folder = sys() + "/devices/" + devicePath + "/block/" + disk;
        QDir().mkpath(folder);
        QFile flag(folder + "/removable");
        flag.open(QIODevice::WriteOnly);
        flag.write(removable ? "1\n" : "0\n");
        for (const QString& partition : partitions)
            QDir().mkpath(folder + '/' + partition);
        // QFile::link takes the existing folder first and the name of the new link second.
        QFile::link(folder, sys() + "/block/" + disk);
    }

    // A folder for a mount point, relative to the temporary folder.
    QString mountPoint(const QString& relative) const
    {
        QDir().mkpath(path() + '/' + relative);
        return path() + '/' + relative;
    }

    // Replaces the mount table at once, as the kernel's would change.
    bool writeTable(const QStringList& lines) const
    {
        // QSaveFile writes to a temporary file and renames it over the table on commit, so a
        // reader sees the old table or the new one, not a half-written mix. The rename also puts a
        // new file under the name, so a watch tied to the old file would go quiet.
        QSaveFile file(table());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(lines.join('\n').toUtf8() + '\n');
        return file.commit();
    }

private:
    // The temporary folder is deleted together with this object. Declare the machine before any
    // watcher or probe that uses its paths, so that it is destroyed after them.
    std::unique_ptr<QTemporaryDir> m_root;
};

// The fields are separated by blanks, so a blank in a mount point is written as \040, as the
// kernel does. Only blanks are escaped here; pass no tabs, line breaks or backslashes.
QString mountLine(const QString& device, const QString& mountPoint, const QString& type)
{
    QString escaped = mountPoint;
    escaped.replace(' ', "\\040");
    return QString("%1 %2 %3 rw,nosuid,nodev,relatime 0 0").arg(device, escaped, type);
}
}

// The drive watcher reads the machine's mount table and /sys; here it reads written ones, and
// one test mounts a real file system in a mount namespace of its own.
class tst_UDisk : public QObject
{
    Q_OBJECT

private slots:
    void parseMountTable_data();
    void parseMountTable();
    void recognisesDrives_data();
    void recognisesDrives();
    void drivesAreSortedAndUnique();
    void seesDriveComeAndGo();
    void reportsOnlyChanges();
    void unreadableTableMeansNoDrives();
    void realMountTableWakesTheWatcher();
    void pluginWatchesTheMachine();
};

void tst_UDisk::parseMountTable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("fields"); // device, mount point and type of each entry
    QTest::newRow("two lines") << QByteArray("/dev/sdb1 /media/u/CARD vfat rw 0 0\n"
                                             "proc /proc proc rw 0 0\n")
                               << QStringList({ "/dev/sdb1", "/media/u/CARD", "vfat", "proc",
                                      "/proc", "proc" });
    // The escapes are three octal digits: \040 is 32, a blank, \011 is 9, a tab, and \134 is 92,
    // the backslash itself.
    QTest::newRow("escaped blank, tab and backslash")
        << QByteArray("/dev/sdc1 /media/u/MY\\040CARD\\011x\\134y exfat rw 0 0")
        << QStringList({ "/dev/sdc1", "/media/u/MY CARD\tx\\y", "exfat" });
    QTest::newRow("UTF-8 names") << QByteArray("/dev/sdd1 /media/u/K\xc3\xa4mera vfat rw 0 0")
                                 << QStringList({ "/dev/sdd1", "/media/u/K\u00e4mera", "vfat" });
    // The line with only a device and a mount point has no type and is dropped as a whole; an
    // entry needs at least three fields.
    QTest::newRow("short and empty lines skipped")
        << QByteArray("\n/dev/sde1 /x\n\n  \nnone /run tmpfs rw 0 0")
        << QStringList({ "none", "/run", "tmpfs" });
    // \0x is not three octal digits and the last backslash has nothing after it, so both stay as
    // written. The line also shows that the fields after the type may be absent.
    QTest::newRow("backslash without digits kept")
        << QByteArray("a /m\\0x\\ t") << QStringList({ "a", "/m\\0x\\", "t" });
}

void tst_UDisk::parseMountTable()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, fields);
    // The entries are flattened into one list, three strings each, so a missing or extra entry
    // fails the comparison just like a wrong field.
    QStringList parsed;
    for (const MountEntry& entry : MountTable::parse(text))
        parsed << entry.device << entry.mountPoint << entry.type;
    QCOMPARE(parsed, fields);
}

void tst_UDisk::recognisesDrives_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("disk"); // empty: no disk in /sys for it
    QTest::addColumn<QString>("devicePath"); // below /sys/devices
    QTest::addColumn<bool>("removableFlag");
    QTest::addColumn<QString>("mountPoint"); // relative to the fake machine
    QTest::addColumn<bool>("isDrive");

    const QString pci = "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0";
    const QString usb = "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0";
    const QString mmc = "platform/soc/fe340000.mmc/mmc_host/mmc0/mmc0:aaaa";
    QTest::newRow("stick with removable flag") << "/dev/sdx1"
                                               << "sdx" << pci << true << "mnt/stick" << true;
    // The removable flag is 0 here, and the USB part of the device path alone makes it a drive.
    // The SD card row does the same through its mmc path.
    QTest::newRow("USB disk that says fixed") << "/dev/sdy1"
                                              << "sdy" << usb << false << "mnt/usbdisk" << true;
    QTest::newRow("SD card") << "/dev/mmcblk0p1"
                             << "mmcblk0" << mmc << false << "mnt/sd" << true;
    QTest::newRow("whole disk without partitions") << "/dev/sdw"
                                                   << "sdw" << pci << true << "mnt/floppy" << true;
    QTest::newRow("internal disk") << "/dev/sdz2"
                                   << "sdz" << pci << false << "mnt/data" << false;
    // The same kind of internal disk as in the row before, but mounted below the media folder:
    // there the place decides, whatever the device. The media folder itself does not count, as a
    // later row shows.
    QTest::newRow("internal disk under media")
        << "/dev/sdz3"
        << "sdz" << pci << false << "media/user/DATA" << true;
    QTest::newRow("network share under media") << "server:/share"
                                               << ""
                                               << "" << false << "media/user/share" << true;
    QTest::newRow("tmpfs elsewhere") << "tmpfs"
                                     << ""
                                     << "" << false << "mnt/tmp" << false;
    QTest::newRow("device unknown to /sys") << "/dev/sdq1"
                                            << ""
                                            << "" << false << "mnt/q" << false;
    QTest::newRow("media folder itself") << "/dev/sdz4"
                                         << "sdz" << pci << false << "media" << false;
    // An empty mount point stands for a folder that does not exist. Even a removable disk is not
    // reported then, since there is nothing to open.
    QTest::newRow("removable mount point gone") << "/dev/sdx2"
                                                << "sdx" << pci << true << "" << false;
}

void tst_UDisk::recognisesDrives()
{
    QFETCH(QString, device);
    QFETCH(QString, disk);
    QFETCH(QString, devicePath);
    QFETCH(bool, removableFlag);
    QFETCH(QString, mountPoint);
    QFETCH(bool, isDrive);

    FakeSystem machine;
    if (!disk.isEmpty()) {
        // mid(5) cuts off "/dev/": "/dev/sdx1" leaves sdx1, a partition of sdx. "/dev/sdw" leaves
        // the disk's own name, so no partition folder is made.
        const QString partition = device.mid(5) == disk ? QString() : device.mid(5);
        machine.addDisk(disk, devicePath, removableFlag,
            partition.isEmpty() ? QStringList() : QStringList { partition });
    }
    const QString folder
        = mountPoint.isEmpty() ? machine.path() + "/gone" : machine.mountPoint(mountPoint);
    const DriveProbe probe(machine.paths());
    // The entry is handed to the probe directly, so no table is written. The type is vfat in each
    // row, even for the network share, so it cannot be what tells the rows apart.
    const QStringList drives = probe.drives({ { device, folder, "vfat" } });
    QCOMPARE(drives, isDrive ? QStringList { folder } : QStringList());
}

void tst_UDisk::drivesAreSortedAndUnique()
{
    FakeSystem machine;
    machine.addDisk("sdb", "usb1/1-1/host2", true, { "sdb1", "sdb2" });
    const QString b = machine.mountPoint("media/u/B CARD");
    const QString a = machine.mountPoint("media/u/A");
    const QString c = machine.mountPoint("mnt/c");
    // The table lists the drives out of order and names the folder A twice, once with a slash at
    // the end, which must count as one. The root and /boot/firmware also sit on the removable disk
    // but must not appear among the drives.
    QVERIFY(machine.writeTable({ mountLine("/dev/sdb2", b, "vfat"),
        mountLine("proc", "/proc", "proc"), mountLine("/dev/sdb1", c, "vfat"),
        mountLine("/dev/sdb1", a, "vfat"), mountLine("/dev/sdb1", a + "/", "vfat"),
        mountLine("/dev/sdb1", "/", "ext4"), mountLine("/dev/sdb2", "/boot/firmware", "vfat") }));
    QCOMPARE(DriveProbe(machine.paths()).scan(), QStringList({ a, b, c }));
}

void tst_UDisk::seesDriveComeAndGo()
{
    FakeSystem machine;
    machine.addDisk("sda", "pci0000:00/ata1/host0", false, { "sda1" });
    machine.addDisk("sdb", "pci0000:00/usb1/1-2/host3", false, { "sdb1" });
    const QString card = machine.mountPoint("media/me/CAMERA");
    const QStringList base
        = { mountLine("/dev/sda1", "/", "ext4"), mountLine("proc", "/proc", "proc") };
    QVERIFY(machine.writeTable(base));

    DriveWatcher watcher(machine.paths());
    QCOMPARE(watcher.disks(), QStringList());
    QSignalSpy spy(&watcher, &DriveWatcher::disksFresh);

    // wait runs the event loop until the signal arrives or its time runs out. The change can only
    // reach the watcher while events are processed.
    QVERIFY(machine.writeTable(base + QStringList { mountLine("/dev/sdb1", card, "vfat") }));
    QVERIFY(spy.wait());
    // The signal carries the number of drives. takeFirst also removes the record, so the next look
    // at the spy sees the following signal.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 1);
    QCOMPARE(watcher.disks(), QStringList { card });

    QVERIFY(machine.writeTable(base));
    QVERIFY(spy.wait());
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0);
    QCOMPARE(watcher.disks(), QStringList());

    // Still watched after the file was replaced twice.
    QVERIFY(machine.writeTable(base + QStringList { mountLine("/dev/sdb1", card, "vfat") }));
    QVERIFY(spy.wait());
    QCOMPARE(watcher.disks(), QStringList { card });
}

void tst_UDisk::reportsOnlyChanges()
{
    FakeSystem machine;
    // No disk is added to the fake /sys, so this card is recognised by its place below the media
    // folder alone.
    const QString card = machine.mountPoint("media/me/CARD");
    QVERIFY(machine.writeTable({ mountLine("/dev/sdb1", card, "vfat") }));
    DriveWatcher watcher(machine.paths());
    QSignalSpy spy(&watcher, &DriveWatcher::disksFresh);

    // Other mounts change: the drives do not.
    QVERIFY(machine.writeTable(
        { mountLine("tmpfs", "/run/user/1000", "tmpfs"), mountLine("/dev/sdb1", card, "vfat") }));
    // checkDisks compares at once, without the event loop, so the count can be checked right after
    // it. It reads the changed table but finds the same list, and stays silent.
    watcher.checkDisks();
    QCOMPARE(spy.count(), 0);

    // A refresh reports the drives all the same, once.
    watcher.refreshDisks();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(watcher.disks(), QStringList { card });
}

void tst_UDisk::unreadableTableMeansNoDrives()
{
    FakeSystem machine;
    DrivePaths paths = machine.paths();
    paths.mountTable = machine.path() + "/no-such-table";
    DriveWatcher missing(paths);
    QSignalSpy spy(&missing, &DriveWatcher::disksFresh);
    missing.refreshDisks();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    // With no table to open there is nothing to wait on, and the watcher has to say so instead of
    // claiming to be notified.
    QVERIFY(!missing.watchesMountEvents());

    QFile garbage(machine.table());
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // 131 is odd, so i * 131 + 7 passes through all 256 byte values before repeating, and 4096
    // bytes hold each value 16 times. That includes line breaks, blanks, zeros and bytes that are
    // not valid UTF-8.
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 7) % 256);
    garbage.write(bytes);
    garbage.close();
    QCOMPARE(DriveWatcher(machine.paths()).disks(), QStringList());
}

// A new mount namespace usually needs privileges, so the test skips itself where the system
// refuses. After success the thread stays in the new namespace, and later tests in this run see
// that copy of the mounts.
void tst_UDisk::realMountTableWakesTheWatcher()
{
    // A mount namespace of our own keeps the machine's mounts untouched.
    if (::unshare(CLONE_NEWNS) != 0)
        QSKIP(qPrintable(QString("no mount namespace here: %1").arg(strerror(errno))));
    // The new namespace starts with copies of the old mounts, and shared ones would still pass
    // changes back to the machine. Marking the whole tree private cuts that link, so it must come
    // before the first mount.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP(qPrintable(QString("cannot make mounts private: %1").arg(strerror(errno))));

    FakeSystem machine;
    DrivePaths paths; // the kernel's table and /sys, with a media folder of ours
    paths.mediaRoots = QStringList { machine.media() };
    const QString card = machine.mountPoint("media/me/CARD 1");

    DriveWatcher watcher(paths);
    // The kernel reports a changed mount table through poll, not as an ordinary file change, so
    // the watcher needs this separate way of listening for the real table.
    QVERIFY(watcher.watchesMountEvents());
    QVERIFY(!watcher.disks().contains(card));
    QSignalSpy spy(&watcher, &DriveWatcher::disksFresh);

    const QByteArray target = QFile::encodeName(card);
    // A tmpfs needs no device, and its source is only a name. The mount is therefore recognised
    // through the media folder, and its blank in "CARD 1" passes through the kernel's own
    // escaping.
    if (::mount("kelvo-card", target.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QString("cannot mount: %1").arg(strerror(errno))));
    QVERIFY(spy.wait());
    QVERIFY(watcher.disks().contains(card));

    QCOMPARE(::umount(target.constData()), 0);
    // wait asks for a further signal, so the one recorded for the mount does not satisfy it.
    QVERIFY(spy.wait());
    QVERIFY(!watcher.disks().contains(card));
}

void tst_UDisk::pluginWatchesTheMachine()
{
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/udisk.so");
    QObject* root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    // qobject_cast gives null when the plugin does not declare this interface, so a plugin built
    // against another interface fails here and not at its first call.
    auto* udisk = qobject_cast<IUDisk*>(root);
    QVERIFY(udisk);
    QObject* watcher = udisk->object();
    QVERIFY(watcher);
    // Repeated calls must return the same object; otherwise a connection made to one would miss
    // signals sent by another.
    QCOMPARE(udisk->object(), watcher);

    QVERIFY(udisk->nativeFilter());
    QCOMPARE(udisk->nativeFilter(), udisk->nativeFilter());
    long result = 0;
    // The filter gets a null message, so it must not read through it. Returning true would tell Qt
    // that the event is dealt with and keep it from the rest of the program.
    QVERIFY(!udisk->nativeFilter()->nativeEventFilter("xcb_generic_event_t", nullptr, &result));

    // The watcher is known here only as a QObject, so the signal is looked up by its text at run
    // time. A changed signature still compiles, and isValid is what reveals it.
    QSignalSpy spy(watcher, SIGNAL(disksFresh(int)));
    QVERIFY(spy.isValid());
    udisk->refreshDisks();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(udisk->disks(), DriveProbe().scan());
    for (const QString& disk : udisk->disks())
        QVERIFY(QFileInfo(disk).isDir());
}

// QTEST_MAIN creates the application object before the tests run; applicationDirPath and the event
// loop behind spy.wait depend on it.
QTEST_MAIN(tst_UDisk)
#include "tst_udisk.moc"
