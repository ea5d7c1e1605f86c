#include "shotcollector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The folder walk on several threads against the same walk on one: the same files in the same
// order, and the same entries told as left out, whatever the tree and the number of threads.
class tst_ShotCollector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threadsGiveTheSameWalk_data();
    void threadsGiveTheSameWalk();

private:
    QTemporaryDir m_dir;
};

namespace {
bool touch(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

QStringList texts(const QVector<ShotCollector::FoundFile>& files)
{
    QStringList list;
    for (const ShotCollector::FoundFile& file : files)
        list << file.below + (file.viaLink ? " (link)" : "");
    return list;
}

QStringList texts(const QVector<ShotCollector::Unlisted>& entries)
{
    QStringList list;
    for (const ShotCollector::Unlisted& entry : entries)
        list << entry.path + ": " + entry.reason;
    return list;
}
}

void tst_ShotCollector::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir card(m_dir.filePath("card"));
    // A camera card: a folder of folders of shots, and some other files.
    for (int folder = 100; folder < 112; ++folder) {
        for (int shot = 1; shot <= 5; ++shot)
            QVERIFY(touch(card.filePath(
                QString("DCIM/%1/IR_%2.bmp").arg(folder).arg(shot, 4, 10, QLatin1Char('0')))));
        QVERIFY(touch(card.filePath(QString("DCIM/%1/notes.txt").arg(folder))));
    }
    // Files and folders side by side, in an order only case-blind sorting gives, deep folders,
    // an empty one, a hidden one.
    for (const char* name : { "A.bmp", "b/one.BMP", "C.bmp", "d/e/f/g/h/deep.bmp", "d/e/x.bmp",
             "empty/", ".hidden/IR_0001.bmp", "z/IR_0001.bmp", "Z2/IR_0002.bmp" }) {
        const QString path = card.filePath(name);
        QVERIFY(path.endsWith('/') ? QDir().mkpath(path) : touch(path));
    }
    // A link to a shot, a link that leads nowhere and a FIFO, all named like shots.
    QVERIFY(QFile::link(card.filePath("A.bmp"), card.filePath("d/link.bmp")));
    QVERIFY(QFile::link(card.filePath("gone.bmp"), card.filePath("DCIM/104/broken.bmp")));
    QCOMPARE(::mkfifo(QFile::encodeName(card.filePath("DCIM/107/fifo.bmp")).constData(), 0600), 0);
    // A folder that cannot be read, where permissions count (not for root).
    if (::geteuid() != 0) {
        QVERIFY(QDir().mkpath(card.filePath("DCIM/109/closed")));
        QVERIFY(QFile::setPermissions(card.filePath("DCIM/109/closed"), QFileDevice::WriteOwner));
    }
}

void tst_ShotCollector::threadsGiveTheSameWalk_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("threads");

    for (int threads : { 2, 3, 8, 64 }) {
        QTest::newRow(qPrintable(QString("card, %1 threads").arg(threads)))
            << QString("card") << threads;
        QTest::newRow(qPrintable(QString("one folder of the card, %1 threads").arg(threads)))
            << QString("card/DCIM/100") << threads;
        QTest::newRow(qPrintable(QString("a folder of folders, %1 threads").arg(threads)))
            << QString("card/DCIM") << threads;
    }
}

void tst_ShotCollector::threadsGiveTheSameWalk()
{
    QFETCH(QString, folder);
    QFETCH(int, threads);
    const QString root = m_dir.filePath(folder);

    QVector<ShotCollector::Unlisted> unlistedAlone;
    ShotCollector::Walk alone;
    alone.suffix = "bmp";
    alone.unlisted = &unlistedAlone;
    const QStringList expected = texts(ShotCollector::walk(root, alone));
    QVERIFY(expected.size() >= 5);
    if (folder == "card") {
        QCOMPARE(expected.mid(0, 3), QStringList({ "A.bmp", "b/one.BMP", "C.bmp" }));
        QVERIFY(expected.contains("d/link.bmp (link)"));
        QVERIFY(expected.contains("d/e/f/g/h/deep.bmp"));
        QCOMPARE(texts(unlistedAlone).size(), ::geteuid() != 0 ? 3 : 2);
    }

    QVector<ShotCollector::Unlisted> unlistedShared;
    ShotCollector::Walk shared = alone;
    shared.unlisted = &unlistedShared;
    shared.threads = threads;
    QCOMPARE(texts(ShotCollector::walk(root, shared)), expected);
    QCOMPARE(texts(unlistedShared), texts(unlistedAlone));
}

QTEST_GUILESS_MAIN(tst_ShotCollector)
#include "tst_shotcollector.moc"
