#include "annotationstore.h"
#include "keptview.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The store's files: what goes in comes back, what is not ours is refused with a reason, a
// later format is never overwritten, and a failed write leaves the stored file whole.
class tst_AnnotationStore : public QObject
{
    Q_OBJECT

private slots:
    void keyAndFolder();
    void roundTrip();
    void refused_data();
    void refused();
    void newerFormatIsKept();
    void emptyAnnotations();
    void onlyChangesAreWritten_data();
    void onlyChangesAreWritten();
    void fullDisk();
    void viewSettings_data();
    void viewSettings();
    void viewKeepsLaterKeys();
};

namespace {

ShotAnnotations sample()
{
    ShotAnnotations a;
    a.shapes = { { ShapeKind::Dot, QPoint(5, 7), QPoint(), 0, "S1" },
        { ShapeKind::Line, QPoint(0, 0), QPoint(319, 239), 0, "S2" },
        { ShapeKind::Rectangle, QPoint(10, 20), QPoint(60, 80), 0, "S4" },
        { ShapeKind::Circle, QPoint(100, 90), QPoint(), 12,
            QString::fromUtf8("Dach \u00fcber Nordfl\u00fcgel") } };
    a.nameCounter = 5;
    a.remark = QString::fromUtf8("Feuchte Stelle\n\u05d2\u05d2 \u0627\u0644\u0633\u0642\u0641\n");
    a.rangeMin = 12;
    a.rangeMax = 200;
    a.view = QJsonObject { { "palette", "rainbow" } };
    // Findings come back whole, with a key of a later version.
    a.findings = QJsonObject { { "criteria", "similar" },
        { "shapes", QJsonObject { { "S4", QJsonObject { { "class", 2 }, { "cause", "lug" } } } } },
        { "later", true } };
    return a;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString key = AnnotationStore::keyOf("a shot");

} // namespace

Q_DECLARE_METATYPE(ShotAnnotations)

void tst_AnnotationStore::keyAndFolder()
{
    // SHA-256 of "abc" from FIPS 180-2.
    QCOMPARE(AnnotationStore::keyOf("abc"),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCOMPARE(AnnotationStore::defaultFolder(), home.path() + "/kelvo/annotations");
    qputenv("XDG_DATA_HOME", saved);
}

void tst_AnnotationStore::roundTrip()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.filePath("kelvo/annotations")); // made when first needed
    QCOMPARE(store.load(key).status, AnnotationStore::Loaded::None);
    QString error;
    QVERIFY2(store.save(key, sample(), "IR_0001.bmp", &error), qPrintable(error));
    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Ok);
    QVERIFY(loaded.annotations == sample());

    // The file is plain JSON a person can read, with the shot's name in it.
    const QJsonObject root = QJsonDocument::fromJson(readAll(store.pathOf(key))).object();
    QCOMPARE(root.value("version").toInt(), 1);
    QCOMPARE(root.value("shot").toString(), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(QFileInfo(store.pathOf(key)).fileName(), key + ".json");
    QCOMPARE(QDir(store.folder()).entryList(QDir::Files), QStringList { key + ".json" });
}

void tst_AnnotationStore::refused_data()
{
    // Edited in its compact form, one value at a time.
    const QByteArray good
        = QJsonDocument::fromJson(sample().toJson("IR_0001.bmp")).toJson(QJsonDocument::Compact);
    const auto edited = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("a JSON list") << QByteArray("[1, 2]");
    QTest::newRow("someone else's JSON") << QByteArray(R"({"name": "x", "version": 1})");
    QTest::newRow("no version") << edited("\"version\":1", "\"version\":\"one\"");
    QTest::newRow("unknown kind") << edited("\"Circle\"", "\"Star\"");
    QTest::newRow("coordinate not whole") << edited("[5,7]", "[5.5,7]");
    QTest::newRow("point of three") << edited("[5,7]", "[5,7,9]");
    QTest::newRow("radius 0") << edited("\"radius\":12", "\"radius\":0");
    QTest::newRow("range upside down") << edited("\"low\":12", "\"low\":220");
    QTest::newRow("range empty") << edited("\"low\":12", "\"low\":200");
    QTest::newRow("remark not a text") << edited("\"remark\":\"", "\"remark\":[\"");
    QTest::newRow("larger than any annotation file") << QByteArray(5 * 1024 * 1024, ' ');
}

void tst_AnnotationStore::refused()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QVERIFY(writeAll(store.pathOf(key), content));
    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Damaged);
    QVERIFY(!loaded.reason.isEmpty());
    QVERIFY(loaded.annotations == ShotAnnotations());

    // A folder in the file's place is not read either.
    QVERIFY(QFile::remove(store.pathOf(key)));
    QVERIFY(QDir().mkdir(store.pathOf(key)));
    QCOMPARE(store.load(key).status, AnnotationStore::Loaded::Damaged);
}

void tst_AnnotationStore::newerFormatIsKept()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QByteArray newer = sample().toJson("IR_0001.bmp");
    newer.replace("\"version\": 1", "\"version\": 2");
    newer.replace("\"shapes\"", "\"layers\": [], \"shapes\"");
    QVERIFY(writeAll(store.pathOf(key), newer));

    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Newer);
    QVERIFY(loaded.reason.contains("2"));
    QString error;
    QVERIFY(!store.save(key, sample(), "IR_0001.bmp", &error));
    QVERIFY(error.contains("newer"));
    QCOMPARE(readAll(store.pathOf(key)), newer);
}

void tst_AnnotationStore::emptyAnnotations()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.filePath("store"));
    QString error;
    // Nothing added to a shot: nothing is written, not even the folder.
    QVERIFY(store.save(key, ShotAnnotations(), "IR_0001.bmp", &error));
    QVERIFY(!QFileInfo::exists(store.folder()));
    // Everything removed from a shot that had annotations: that is kept too.
    QVERIFY(store.save(key, sample(), "IR_0001.bmp", &error));
    ShotAnnotations cleared;
    cleared.nameCounter = 5;
    QVERIFY(store.save(key, cleared, "IR_0001.bmp", &error));
    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Ok);
    QVERIFY(loaded.annotations.shapes.isEmpty());
    QCOMPARE(loaded.annotations.nameCounter, 5);
}

void tst_AnnotationStore::onlyChangesAreWritten_data()
{
    QTest::addColumn<ShotAnnotations>("next");
    QTest::addColumn<bool>("written");
    ShotAnnotations counted = sample();
    ++counted.nameCounter;
    ShotAnnotations remarked = sample();
    remarked.remark += "!";
    QTest::newRow("the same again") << sample() << false;
    QTest::newRow("only the name counter") << counted << true;
    QTest::newRow("only the remark") << remarked << true;
}

void tst_AnnotationStore::onlyChangesAreWritten()
{
    QFETCH(ShotAnnotations, next);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QString error;
    QVERIFY2(store.save(key, sample(), "IR_0001.bmp", &error), qPrintable(error));
    // Saved under another name: the file tells by its shot name whether it was written again.
    QVERIFY2(store.save(key, next, "IR_0002.bmp", &error), qPrintable(error));
    const QJsonObject root = QJsonDocument::fromJson(readAll(store.pathOf(key))).object();
    QCOMPARE(root.value("shot").toString(), written ? "IR_0002.bmp" : "IR_0001.bmp");
    QVERIFY(store.load(key).annotations == next);
}

void tst_AnnotationStore::fullDisk()
{
    SmallDisk disk(256);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const AnnotationStore store(disk.path());
    QString error;
    QVERIFY2(store.save(key, sample(), "IR_0001.bmp", &error), qPrintable(error));
    const QByteArray before = readAll(store.pathOf(key));

    ShotAnnotations large = sample();
    large.remark = QString(64 * 1024, QLatin1Char('x'));
    QVERIFY(disk.leaveFree(4 * 1024));
    QVERIFY(!store.save(key, large, "IR_0001.bmp", &error));
    QVERIFY2(error.contains("No space left on device"), qPrintable(error));
    QCOMPARE(readAll(store.pathOf(key)), before);
    QVERIFY(store.load(key).annotations == sample());
}

void tst_AnnotationStore::viewSettings_data()
{
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("low");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("reference");
    QTest::newRow("all kept")
        << QByteArray(R"({"palette": "rainbow", "reference": 2, "isotherm": {"mode": "between",
               "low": 30.5, "high": -4, "colour": "#FF00aa"}})")
        << "rainbow" << 3 << 30.5 << "#ff00aa" << 2;
    QTest::newRow("nothing kept") << QByteArray("{}") << "" << -1 << 0.0 << "" << -1;
    QTest::newRow("reference on the first shape")
        << QByteArray(R"({"reference": 0})") << "" << -1 << 0.0 << "" << 0;
    QTest::newRow("isotherm off keeps no ends")
        << QByteArray(R"({"isotherm": {"mode": "off"}})") << "" << 0 << 0.0 << "" << -1;
    QTest::newRow("damaged values count as not kept")
        << QByteArray(R"({"palette": 3, "reference": 1.5, "isotherm": {"mode": "above",
               "low": "hot", "high": 1}})")
        << "" << -1 << 0.0 << "" << -1;
    QTest::newRow("unknown mode, negative reference")
        << QByteArray(R"({"reference": -1, "isotherm": {"mode": "inside", "low": 1, "high": 2}})")
        << "" << -1 << 0.0 << "" << -1;
    QTest::newRow("colour not #rrggbb is the viewer's own")
        << QByteArray(R"({"isotherm": {"mode": "below", "low": 1e3, "high": 2, "colour": "red"}})")
        << "" << 2 << 1000.0 << "" << -1;
}

void tst_AnnotationStore::viewSettings()
{
    QFETCH(QByteArray, view);
    QFETCH(QString, palette);
    QFETCH(int, mode);
    QFETCH(double, low);
    QFETCH(QString, colour);
    QFETCH(int, reference);
    const KeptView read = KeptView::read(QJsonDocument::fromJson(view).object());
    QCOMPARE(read.palette, palette);
    QCOMPARE(read.isothermMode, mode);
    QCOMPARE(read.isothermLowC, low);
    QCOMPARE(read.isothermColour, colour);
    QCOMPARE(read.reference, reference);
    // The isotherm goes to the viewer as its record and comes back the same.
    const std::optional<IsothermRecord> isotherm = read.isotherm();
    QCOMPARE(isotherm.has_value(), mode != KeptView::NoIsotherm);
    if (isotherm) {
        QCOMPARE(int(isotherm->mode), mode);
        QCOMPARE(isotherm->colour.isValid(), !colour.isEmpty());
        KeptView back;
        back.setIsotherm(*isotherm);
        QCOMPARE(back.isothermMode, read.isothermMode);
        QCOMPARE(back.isothermLowC, read.isothermLowC);
        QCOMPARE(back.isothermHighC, read.isothermHighC);
        QCOMPARE(back.isothermColour, read.isothermColour);
    }
    // What is read is written back the same, and read again alike.
    QJsonObject written;
    read.writeInto(&written);
    QCOMPARE(KeptView::read(written), read);
}

void tst_AnnotationStore::viewKeepsLaterKeys()
{
    // Keys a later version adds survive a save by this one; keys this one knows follow the view.
    QJsonObject view { { "palette", "rainbow" }, { "reference", 0 }, { "zoom", 2.5 } };
    KeptView shown = KeptView::read(view);
    shown.palette = "whitehot";
    shown.reference = -1;
    shown.writeInto(&view);
    QCOMPARE(view,
        QJsonObject({ { "palette", "whitehot" }, { "zoom", 2.5 } }));
}

QTEST_GUILESS_MAIN(tst_AnnotationStore)
#include "tst_annotationstore.moc"
