#include "imagefile.h"
#include "shotcollector.h"
#include "shotstore.h"
#include "shotwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The collection: which files a scan lists, in which order, and how long its objects live.
class tst_ShotStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listing_data();
    void listing();
    void constructorScansTopLevelOnly();
    void newestFirstFollowsTheShotsTime();
    void notAFolder_data();
    void notAFolder();
    void fileBounds_data();
    void fileBounds();
    void folderLinksAreNotFollowed();
    void fileLinksAndSystemEntries();
    void twoGenerationsLive();
    void steppingReusesRecords();
    void casts_data();
    void casts();

private:
    void writeShot(const QString& relativePath, int fileLength = -1);
    QString path(const QString& relativePath) const { return m_root.filePath(relativePath); }
    static QStringList names(const QList<IImageFile*>& files, const QString& base);

    QTemporaryDir m_root;
    qint64 m_lastCreated = 0;
    ShotSpec m_spec;
};

void tst_ShotStore::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_spec = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x ^ y); });

    // Written in this order, so newest first is the reverse; neither matches the name order.
    writeShot("sub/deep/deeper.bmp");
    writeShot("b.bmp");
    writeShot("pics.bmp/inner.bmp");
    writeShot("A.BMP");
    writeShot("sub/Mid.Bmp");
    writeShot("short.bmp", 10); // listed: a scan reads no bytes
    writeShot("z_last.bmp");

    // Never listed.
    for (const char* name : { "c.jpg", "d", "x.bmp.txt", ".hidden.bmp", ".hiddenfolder/h.bmp",
             "sub/.also-hidden.bmp", "bmp", "e.bmpx" })
        QVERIFY(ShotWriter::write(path(name), m_spec));
}

// Writes a shot whose creation time is later than that of every shot written before it. File
// systems stamp times with a coarse clock, so the file is written again until its time moves.
void tst_ShotStore::writeShot(const QString& relativePath, int fileLength)
{
    const QString file = path(relativePath);
    qint64 created = 0;
    do {
        QFile::remove(file);
        QVERIFY(ShotWriter::write(file, m_spec, fileLength));
        QVERIFY(ShotCollector::creationTime(file, &created));
    } while (created <= m_lastCreated);
    m_lastCreated = created;
}

QStringList tst_ShotStore::names(const QList<IImageFile*>& files, const QString& base)
{
    QStringList result;
    const QDir dir(base);
    for (IImageFile* file : files)
        result << dir.relativeFilePath(file->fileInfo().absoluteFilePath());
    return result;
}

void tst_ShotStore::listing_data()
{
    QTest::addColumn<bool>("topLevelOnly");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("top level only")
        << true << QStringList { "z_last.bmp", "short.bmp", "A.BMP", "b.bmp" };
    QTest::newRow("all folders, sorted together")
        << false
        << QStringList { "z_last.bmp", "short.bmp", "sub/Mid.Bmp", "A.BMP", "pics.bmp/inner.bmp",
               "b.bmp", "sub/deep/deeper.bmp" };
}

void tst_ShotStore::listing()
{
    QFETCH(bool, topLevelOnly);
    QFETCH(QStringList, expected);
    ShotStore store;
    QVERIFY(store.files().isEmpty());
    QVERIFY(store.setFolder(m_root.path(), topLevelOnly));
    QCOMPARE(names(store.files(), m_root.path()), expected);
    for (IImageFile* file : store.files()) {
        QVERIFY(file->isValid());
        QCOMPARE(file->unit(), -1);
        QVERIFY(file->data()->fileBytes.isEmpty()); // nothing decoded yet
    }
    QCOMPARE(store.file(1)->load(), false); // the 10-byte short.bmp
    QVERIFY(store.file(0)->load());
}

void tst_ShotStore::constructorScansTopLevelOnly()
{
    ShotStore store(m_root.path());
    QCOMPARE(names(store.files(), m_root.path()),
        (QStringList { "z_last.bmp", "short.bmp", "A.BMP", "b.bmp" }));
}

void tst_ShotStore::newestFirstFollowsTheShotsTime()
{
    // Files born in the order 1, 2, 3; a copy keeps the camera's modification time, so the
    // earlier of birth and modification is when the shot was taken.
    QTemporaryDir dir;
    const QStringList written { "1.bmp", "2/2.bmp", "3.bmp" };
    qint64 last = 0;
    for (const QString& name : written) {
        qint64 created = 0;
        do {
            QFile::remove(dir.filePath(name));
            QVERIFY(ShotWriter::write(dir.filePath(name), m_spec));
            QVERIFY(ShotCollector::creationTime(dir.filePath(name), &created));
        } while (created <= last);
        last = created;
    }
    // 1.bmp changed after its birth (its birth counts); 2 and 3 copied with older times.
    const QDateTime base = QDateTime::currentDateTime();
    QVERIFY(ShotWriter::setFileTime(dir.filePath(written.at(0)), base.addDays(1)));
    QVERIFY(ShotWriter::setFileTime(dir.filePath(written.at(1)), base.addDays(-2)));
    QVERIFY(ShotWriter::setFileTime(dir.filePath(written.at(2)), base.addDays(-1)));

    ShotStore store;
    QVERIFY(store.setFolder(dir.path(), false));
    QCOMPARE(names(store.files(), dir.path()), (QStringList { "1.bmp", "3.bmp", "2/2.bmp" }));
}

void tst_ShotStore::notAFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("topLevelOnly");
    QTest::newRow("empty, all folders") << QString() << false;
    QTest::newRow("empty, top level") << QString() << true;
    QTest::newRow("missing") << path("no/such/folder") << false;
    QTest::newRow("a file") << path("b.bmp") << false;
    QTest::newRow("a file that is not a shot") << path("c.jpg") << true;
}

void tst_ShotStore::notAFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, topLevelOnly);
    ShotStore store;
    QVERIFY(store.setFolder(m_root.path(), true));
    QVERIFY(!store.files().isEmpty());
    QVERIFY(!store.setFolder(folder, topLevelOnly));
    QVERIFY(store.files().isEmpty());
    QCOMPARE(store.file(0), nullptr);
}

void tst_ShotStore::fileBounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // empty: null
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("first is the newest") << 0 << "z_last.bmp";
    QTest::newRow("last is the oldest") << 3 << "b.bmp";
    QTest::newRow("count") << 4 << QString();
    QTest::newRow("far beyond") << 1000000 << QString();
    QTest::newRow("most negative") << std::numeric_limits<int>::min() << QString();
}

void tst_ShotStore::fileBounds()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    ShotStore store(m_root.path());
    QCOMPARE(store.files().size(), 4);
    IImageFile* file = store.file(index);
    if (expected.isEmpty())
        QCOMPARE(file, nullptr);
    else
        QCOMPARE(file->fileInfo().fileName(), expected);
}

void tst_ShotStore::folderLinksAreNotFollowed()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QVERIFY(ShotWriter::write(dir.filePath("a.bmp"), m_spec));
    QVERIFY(ShotWriter::write(dir.filePath("sub/b.bmp"), m_spec));
    QVERIFY(ShotWriter::write(elsewhere.filePath("c.bmp"), m_spec));
    // A link to the enclosing folder, one to the folder itself and one to a folder outside.
    QVERIFY(QFile::link(dir.path(), dir.filePath("sub/up")));
    QVERIFY(QFile::link(dir.filePath("sub"), dir.filePath("sub/self")));
    QVERIFY(QFile::link(elsewhere.path(), dir.filePath("outside")));

    ShotStore store;
    QVERIFY(store.setFolder(dir.path(), false));
    QStringList found = names(store.files(), dir.path());
    found.sort();
    QCOMPARE(found, (QStringList { "a.bmp", "sub/b.bmp" }));

    // A link given as the folder itself is searched: only links met below it are skipped.
    QVERIFY(store.setFolder(dir.filePath("sub/up"), true));
    QCOMPARE(store.files().size(), 1);
}

void tst_ShotStore::fileLinksAndSystemEntries()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QVERIFY(ShotWriter::write(elsewhere.filePath("c.bmp"), m_spec));
    // A link to a shot stands for the shot; a broken link and a FIFO are system entries, which
    // a listing leaves out (a FIFO would block the first load).
    QVERIFY(QFile::link(elsewhere.filePath("c.bmp"), dir.filePath("linked.bmp")));
    QVERIFY(QFile::link(elsewhere.filePath("gone.bmp"), dir.filePath("broken.bmp")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.bmp")).constData(), 0600), 0);

    ShotStore store;
    QVERIFY(store.setFolder(dir.path(), true));
    QCOMPARE(names(store.files(), dir.path()), QStringList { "linked.bmp" });
    QVERIFY(store.file(0)->load());
}

void tst_ShotStore::twoGenerationsLive()
{
    auto track = [](const QList<IImageFile*>& files) {
        QList<QPointer<QObject>> objects;
        for (IImageFile* file : files)
            objects << file->object();
        return objects;
    };
    auto allAlive = [](const QList<QPointer<QObject>>& objects) {
        return std::all_of(
            objects.begin(), objects.end(), [](const QPointer<QObject>& o) { return !o.isNull(); });
    };
    auto allGone = [](const QList<QPointer<QObject>>& objects) {
        return std::all_of(
            objects.begin(), objects.end(), [](const QPointer<QObject>& o) { return o.isNull(); });
    };

    auto* store = new ShotStore;
    QVERIFY(store->setFolder(m_root.path(), false));
    const auto first = track(store->files());
    QCOMPARE(first.size(), 7);
    QVERIFY(store->setFolder(m_root.path(), true));
    const auto second = track(store->files());
    QVERIFY(allAlive(first)); // callers may still hold the previous list
    QVERIFY(!store->setFolder(QString(), false)); // empties the collection
    QVERIFY(allGone(first)); // the list before it is released
    QVERIFY(allAlive(second));
    QVERIFY(!store->setFolder(path("missing"), true));
    QVERIFY(allGone(second));

    QVERIFY(store->setFolder(m_root.path(), true));
    const auto last = track(store->files());
    QVERIFY(store->setFolder(m_root.path(), true));
    const auto current = track(store->files());
    delete store;
    QVERIFY(allGone(last));
    QVERIFY(allGone(current));
}

void tst_ShotStore::steppingReusesRecords()
{
    QTemporaryDir folder;
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        ShotSpec spec
            = ShotWriter::makeSpec(320, 240, [i](int x, int y) { return quint8(x * (i + 1) + y); });
        spec.modelCode = quint8(i % 2 ? 1 : 5); // turned and reversed pictures alike
        spec.highTemp = qint16(300 + 10 * i);
        QVERIFY(ShotWriter::write(folder.filePath(QString("IR_%1.bmp").arg(i)), spec));
    }
    ShotStore store;
    QVERIFY(store.setFolder(folder.path(), true));
    QCOMPARE(store.files().size(), count);

    // Twice through the folder, as the Right key steps: every shot decodes to what a shot of its
    // own decodes to, the last three loaded keep their records, and after the first three the
    // arrays are those used before.
    QSet<const double*> arrays;
    int loads = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < count; ++i) {
            IImageFile* file = store.file(i);
            QVERIFY(file->load());
            ImageFile alone(file->fileInfo());
            QVERIFY(alone.load());
            const ThermalImageData& d = *file->data();
            QCOMPARE(d.levels, alone.data()->levels);
            QCOMPARE(d.tempsC, alone.data()->tempsC);
            QCOMPARE(d.tempsF, alone.data()->tempsF);
            QCOMPARE(d.pixels, alone.data()->pixels);
            QCOMPARE(d.paletteColors, alone.data()->paletteColors);
            QCOMPARE(d.fileBytes, alone.data()->fileBytes);
            QCOMPARE(d.highTemp, alone.data()->highTemp);
            if (++loads <= 3)
                arrays << d.tempsC.constData();
            else
                QVERIFY(arrays.contains(d.tempsC.constData()));
            for (int back = 1; back < count; ++back) {
                const int other = (i - back + count) % count;
                const bool held = back < 3 && loads > back;
                QCOMPARE(!store.file(other)->data()->levels.isEmpty(), held);
            }
        }
    }
}

void tst_ShotStore::casts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("answer"); // 0 null, 1 the object, 2 its IShotStore part
    QTest::newRow("class name") << QByteArray("ShotStore") << 1;
    QTest::newRow("interface name") << QByteArray("IShotStore") << 2;
    QTest::newRow("interface identifier") << QByteArray("com.qv.IShotStore") << 2;
    QTest::newRow("QObject") << QByteArray("QObject") << 1;
    QTest::newRow("metadata IID is no interface") << QByteArray("com.qv.ShotStore") << 0;
    QTest::newRow("file interface") << QByteArray("com.qv.IImageFile") << 0;
}

void tst_ShotStore::casts()
{
    QFETCH(QByteArray, name);
    QFETCH(int, answer);
    ShotStore store;
    void* expected = answer == 0 ? nullptr
        : answer == 1            ? static_cast<void*>(static_cast<QObject*>(&store))
                                 : static_cast<void*>(static_cast<IShotStore*>(&store));
    QCOMPARE(store.qt_metacast(name.constData()), expected);
    QCOMPARE(store.object(), static_cast<QObject*>(&store));
}

QTEST_GUILESS_MAIN(tst_ShotStore)
#include "tst_shotstore.moc"
