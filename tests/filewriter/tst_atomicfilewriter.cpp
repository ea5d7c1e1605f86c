/*
 * Runs the atomic file writer against real temporary folders, and against a small mounted disk for
 * the case of no space. Each case prepares the files that were there before, makes the write, then
 * checks the content, the folder's remaining names and the error text through the helpers below.
 * The same expectations hold throughout: a success replaces the file whole and clears the error,
 * and a failure leaves the old file and no temporary. The cases share no files, but the one that
 * needs another user forks and passes its result back through a pipe.
 */
#include "atomicfilewriter.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The marker keeps a file that can't be opened apart from an empty one, which the "empty content"
// row expects.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check here returns from this helper only: the test is marked as failed, but its caller
// runs on.
void writePlain(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Everything in a folder but the given names: a failed or finished write leaves no temporary.
QStringList leftovers(const QString& folder, const QStringList& expected)
{
    // Hidden brings in names that start with a dot, and System brings in broken links, so a
    // temporary of either kind is seen.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

// The tests compare whole messages, so the writer has to report the bare system text of the errno,
// with no path or prefix.
QString reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The files this process has open: a write leaves none of its own open.
int openFileCount()
{
    // Reading this folder may itself add an entry, so a count means something only beside another
    // one taken the same way. System is needed for entries whose link names no file, such as pipes
    // and sockets.
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

// lstat looks at a link itself, not at what it points to, so S_ISREG on the result tells whether a
// link was replaced. On failure the 0 matches no file type.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

class tst_AtomicFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesWholeContent_data();
    void writesWholeContent();
    void keepsPermissionsOfReplacedFile();
    void replacesLinkNeverItsTarget_data();
    void replacesLinkNeverItsTarget();
    void failureLeavesOldFile_data();
    void failureLeavesOldFile();
    void fullDiskLeavesOldFile();
    void unwritableFolderAsUnprivilegedUser();
    void folderSyncLeftToCaller();
};

void tst_AtomicFileWriter::writesWholeContent_data()
{
    // An empty "old" means that no file exists before the write.
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("new file") << QByteArray() << QByteArray("<options/>\n");
    // Overwriting in place without truncating would leave 99995 old bytes behind the 5 new ones.
    QTest::newRow("longer file shortened") << QByteArray(100000, 'x') << QByteArray("short");
    QTest::newRow("empty content") << QByteArray("old") << QByteArray();
    // That is 3145735 zero bytes: code that took the content for a C string would write none of
    // them.
    QTest::newRow("megabytes with zero bytes") << QByteArray("old")
                                                << QByteArray(3 * 1024 * 1024 + 7, '\0');
}

void tst_AtomicFileWriter::writesWholeContent()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    if (!old.isEmpty())
        writePlain(path, old);

    // Starting from a filled string shows that a success clears the error and doesn't just leave
    // it alone.
    QString error = QStringLiteral("stale");
    const int openBefore = openFileCount();
    QVERIFY(kelvo::writeFileAtomically(path, content, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(openFileCount(), openBefore);
    QCOMPARE(readAll(path), content);
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("report.pdf")}), QStringList());
}

void tst_AtomicFileWriter::keepsPermissionsOfReplacedFile()
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("private.xml"));
    writePlain(kept, "old");
    // A newly made file would normally be readable by others, so 0600 can only come from the file
    // being replaced.
    QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0600) == 0);
    QVERIFY(kelvo::writeFileAtomically(kept, "new"));
    QCOMPARE(modeOf(kept) & 07777, mode_t(0600));

    // The mask belongs to the whole process. Fixing it at 022 makes 0666 come out as 0644,
    // whatever mask the tests were started with.
    const mode_t mask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("fresh.csv"));
    QVERIFY(kelvo::writeFileAtomically(fresh, "new"));
    ::umask(mask);
    QCOMPARE(modeOf(fresh) & 07777, mode_t(0644));
}

void tst_AtomicFileWriter::replacesLinkNeverItsTarget_data()
{
    QTest::addColumn<bool>("targetOutside");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file beside it") << false << true;
    QTest::newRow("link to a file in another folder") << true << true;
    QTest::newRow("dangling link") << true << false;
}

void tst_AtomicFileWriter::replacesLinkNeverItsTarget()
{
    QFETCH(bool, targetOutside);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = (targetOutside ? elsewhere.path() : dir.path())
                           + QStringLiteral("/victim.txt");
    if (targetExists)
        writePlain(target, "precious");
    const QString link = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(QFile::link(target, link));

    QVERIFY(kelvo::writeFileAtomically(link, "exported"));
    // Following the link would leave it in place, and modeOf would then report a link, not a
    // regular file.
    QVERIFY(S_ISREG(modeOf(link)));
    QCOMPARE(readAll(link), QByteArray("exported"));
    if (targetExists)
        QCOMPARE(readAll(target), QByteArray("precious"));
    else
        QVERIFY(!QFileInfo::exists(target));
}

void tst_AtomicFileWriter::failureLeavesOldFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<int>("code");
    QTest::newRow("folder missing") << QStringLiteral("missing/out.pdf") << ENOENT;
    QTest::newRow("path is a folder") << QStringLiteral("folder") << EISDIR;
}

void tst_AtomicFileWriter::failureLeavesOldFile()
{
    QFETCH(QString, relativePath);
    QFETCH(int, code);
    QTemporaryDir dir;
    // The folder gets a file inside so that the EISDIR row also shows that its content survives.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    writePlain(dir.filePath(QStringLiteral("folder/inside.txt")), "kept");

    QString error;
    QVERIFY(!kelvo::writeFileAtomically(dir.filePath(relativePath), "new", &error));
    QCOMPARE(error, reason(code));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("folder/inside.txt"))), QByteArray("kept"));
    // This also proves that the absent parent folder wasn't created along the way.
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("folder")}), QStringList());
}

void tst_AtomicFileWriter::fullDiskLeavesOldFile()
{
    SmallDisk disk(512);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString path = disk.path() + QStringLiteral("/report.pdf");
    const QByteArray good(100 * 1024, 'g');
    QVERIFY(kelvo::writeFileAtomically(path, good));
    QVERIFY(disk.leaveFree(64 * 1024));
    // Even with the old file's 100 KiB added to the 64 KiB left free, the 200 KiB of new content
    // wouldn't fit. The count is taken after the disk is filled, so an equal count later means
    // that the partial write gave its space back.
    const qint64 freeBefore = disk.freeBytes();

    // More than is free, less than the disk: the write fails part of the way through.
    QString error;
    QVERIFY(!kelvo::writeFileAtomically(path, QByteArray(200 * 1024, 'n'), &error));
    QCOMPARE(error, reason(ENOSPC));
    QCOMPARE(readAll(path), good);
    QCOMPARE(leftovers(disk.path(), {QStringLiteral("report.pdf"), QStringLiteral(".filler")}),
             QStringList());
    QCOMPARE(disk.freeBytes(), freeBefore);
}

void tst_AtomicFileWriter::unwritableFolderAsUnprivilegedUser()
{
    // Root is needed to change user, yet root itself isn't stopped by permission bits, so the
    // write has to run under another id.
    if (::geteuid() != 0)
        QSKIP("needs root to try the write as another, unprivileged user");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("options.xml"));
    writePlain(path, "old");
    // QTemporaryDir makes its folder for the owner alone. With 0755 the other user can enter and
    // read it, and only the right to write is lacking.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);

    int pipeEnds[2];
    QVERIFY(::pipe(pipeEnds) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child ends with _exit, so it neither runs the remaining tests nor destroys its copy of
    // dir, which would delete the parent's folder.
    if (child == 0) {
        ::close(pipeEnds[0]);
        QString error;
        // The group goes first, because after setuid the process may no longer change it. If
        // either call fails, the write is skipped and the error stays empty.
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0
                        && kelvo::writeFileAtomically(path, "new", &error);
        const QByteArray text = error.toUtf8();
        (void)!::write(pipeEnds[1], text.constData(), size_t(text.size()));
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    char buffer[256] = {};
    // The parent has closed its own write end, so this read returns when the child exits, even if
    // nothing was sent.
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    // Status 1 also covers a failed change of user; only the text proves that the write was
    // refused. A failed read gives -1, which is taken as an empty text.
    QCOMPARE(QString::fromUtf8(buffer, int(qMax<ssize_t>(n, 0))), reason(EACCES));
    QCOMPARE(readAll(path), QByteArray("old"));
}

void tst_AtomicFileWriter::folderSyncLeftToCaller()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IR_0001.csv"));
    writePlain(path, "old");
    // Leaving the folder sync to the caller changes nothing visible: the new content is in place
    // and the temporary gone before syncFolder is called.
    QVERIFY(kelvo::writeFileAtomically(path, "new", nullptr, kelvo::FolderSync::ByCaller));
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("IR_0001.csv")}), QStringList());

    QString error = QStringLiteral("stale");
    QVERIFY(kelvo::syncFolder(dir.path(), &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!kelvo::syncFolder(dir.filePath(QStringLiteral("missing")), &error));
    QCOMPARE(error, reason(ENOENT));
}

QTEST_GUILESS_MAIN(tst_AtomicFileWriter)
#include "tst_atomicfilewriter.moc"
