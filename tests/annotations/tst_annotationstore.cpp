/*
 * Runs the annotation store, its JSON format and the kept view settings against real files, both
 * good ones and ones broken on purpose. Most tests take sample() or surfaced(), save it under the
 * shared key or put edited bytes straight at pathOf(key), then check what load and save report and
 * which bytes are left. A slot ending in _data fills a table, and QtTest runs the slot of the same
 * name once per row. Tests that touch the disk make a folder or small disk of their own, so none
 * depends on what an earlier one wrote.
 */
#include "annotationstore.h"
#include "keptview.h"
#include "smalldisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The store's files: what goes in comes back, what is not ours is refused with a reason, a
// later format is never overwritten, and a failed write leaves the stored file whole.
class tst_AnnotationStore : public QObject
{
    Q_OBJECT

private slots:
    void keyAndFolder();
    void keyOfLargeFile();
    void workFoundByShotBytes();
    void roundTrip();
    void refused_data();
    void refused();
    void specialFilesAreLeftAlone_data();
    void specialFilesAreLeftAlone();
    void setAside();
    void laterShapesAndKeysSurvive();
    void nothingUnreadableIsWritten();
    void newerFormatIsKept();
    void emptyAnnotations();
    void onlyChangesAreWritten_data();
    void onlyChangesAreWritten();
    void fullDisk();
    void viewSettings_data();
    void viewSettings();
    void viewKeepsLaterKeys();
    void surfacesAreKept();
    void unknownKeysAreKept();
};

namespace {

// Other tests edit these values as text in the JSON, such as [5,7], "radius":12 and
// "nameCounter":5. Change a number here and the matching replacement finds nothing, so that row
// would test an unaltered file.
ShotAnnotations sample()
{
    ShotAnnotations a;
    a.shapes = { { ShapeKind::Dot, QPoint(5, 7), QPoint(), 0, "S1" },
        { ShapeKind::Line, QPoint(0, 0), QPoint(319, 239), 0, "S2" },
        { ShapeKind::Rectangle, QPoint(10, 20), QPoint(60, 80), 0, "S4" },
        { ShapeKind::Circle, QPoint(100, 90), QPoint(), 12,
            QString::fromUtf8("Dach \u00fcber Nordfl\u00fcgel") } };
    a.nameCounter = 5;
    // Hebrew and Arabic letters and a line break at the very end: trimming or a wrong encoding on
    // the way would make the round trip unequal.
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

// A file that cannot be opened gives the same empty result as an empty one, so callers compare
// with content that is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held; its folder must exist already, as QFile makes none. The file is
// closed when the function returns, so the store can read it straight away.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The key of the bytes "a shot": what a test saves or places under it is what loadForShot("a
// shot") looks for.
const QString key = AnnotationStore::keyOf("a shot");

// The sample read as a painted surface, its rectangle (third shape) as bare metal.
ShotAnnotations surfaced()
{
    ShotAnnotations a = sample();
    // 35.0 stands as plain 35 in the JSON, and that is the text refused_data replaces.
    a.surface = kelvo::Surface { 0.8, 35.0 };
    a.setShapeSurface(2, kelvo::Surface { 0.3, -5.5 });
    return a;
}

} // namespace

// Lets QtTest carry annotations in a data column, as onlyChangesAreWritten does. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ShotAnnotations)

void tst_AnnotationStore::keyAndFolder()
{
    // SHA-256 of "abc" from FIPS 180-2.
    QCOMPARE(AnnotationStore::keyOf("abc"),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QTemporaryDir home;
    // The variable belongs to the whole process, so it is put back at the end for the tests that
    // run later.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCOMPARE(AnnotationStore::defaultFolder(), home.path() + "/kelvo/annotations");
    // A relative or empty one is ignored: kept work never lands where the program started.
    const QString byDefault = QDir::homePath() + "/.local/share/kelvo/annotations";
    // Expanding a tilde is the shell's work. Read from the environment, ~/data is a relative path
    // like the others.
    for (const char* ignored : { "data", "./data", "", "~/data" }) {
        qputenv("XDG_DATA_HOME", ignored);
        QCOMPARE(AnnotationStore::defaultFolder(), byDefault);
    }
    qputenv("XDG_DATA_HOME", saved);
}

void tst_AnnotationStore::keyOfLargeFile()
{
    // Longer than one read of the file, and not a whole number of them.
    QByteArray bytes(600 * 1024 + 17, Qt::Uninitialized);
    // Unsigned, because the product outgrows 32 bits: the last index, 614416, times 7919 is about
    // 4.87 billion. Unsigned values wrap by rule, where a signed overflow would be undefined.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((unsigned(i) * 7919u) >> 5);
    QTemporaryDir dir;
    const QString path = dir.filePath("IR_0001.bmp");
    QVERIFY(writeAll(path, bytes));
    const QString expected
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // Hashing bytes in memory and hashing the file must give one key, or work saved by one way
    // would not be found by the other. The expected value comes from Qt directly, not from the
    // store.
    QCOMPARE(AnnotationStore::keyOf(bytes), expected);
    QCOMPARE(AnnotationStore::keyOfFile(path), expected);
    QString error;
    // A file that cannot be read gives an empty key, which is how the caller tells failure from a
    // real key of 64 hex digits.
    QVERIFY(AnnotationStore::keyOfFile(dir.filePath("gone.bmp"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void tst_AnnotationStore::workFoundByShotBytes()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.filePath("annotations"));
    QVERIFY(!store.holdsAnyWork()); // no folder yet
    // A shot without kept work is an ordinary case: the answer is None, not Damaged, even while
    // there is no folder to look in.
    QCOMPARE(store.loadForShot("a shot").status, AnnotationStore::Loaded::None);
    QVERIFY(QDir().mkpath(store.folder()));
    // A file with a foreign name in the store's folder must not count as work.
    QVERIFY(writeAll(store.folder() + "/notes.txt", "not kept work"));
    QVERIFY(!store.holdsAnyWork());

    // Work kept for another shot only: this one has none, the other is found by its bytes.
    QVERIFY(store.save(AnnotationStore::keyOf("another shot"), sample(), "IR_0002.bmp", nullptr));
    QVERIFY(store.holdsAnyWork());
    QCOMPARE(store.loadForShot("a shot").status, AnnotationStore::Loaded::None);
    const AnnotationStore::Loaded other = store.loadForShot("another shot");
    QCOMPARE(other.status, AnnotationStore::Loaded::Ok);
    QVERIFY(other.annotations == sample());

    // Whatever stands in a kept file's place counts, so that it is reported, not passed over.
    QVERIFY(QFile::remove(store.pathOf(AnnotationStore::keyOf("another shot"))));
    // The other shot's file is gone by now, so this folder is the only thing with the name of a
    // kept file.
    QVERIFY(QDir().mkdir(store.pathOf(key)));
    QCOMPARE(store.loadForShot("a shot").status, AnnotationStore::Loaded::Damaged);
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
    // Without surfaces the file is written as version 1; surfacesAreKept shows the step to 2.
    QCOMPARE(root.value("version").toInt(), 1);
    QCOMPARE(root.value("shot").toString(), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(QFileInfo(store.pathOf(key)).fileName(), key + ".json");
    // The list must hold exactly one name, so a temporary file left behind by save would fail here
    // too.
    QCOMPARE(QDir(store.folder()).entryList(QDir::Files), QStringList { key + ".json" });
}

void tst_AnnotationStore::refused_data()
{
    // Edited in its compact form, one value at a time.
    const QByteArray good
        = QJsonDocument::fromJson(sample().toJson("IR_0001.bmp")).toJson(QJsonDocument::Compact);
    // Changes every match in a copy of the good file. The patterns have no space after the colon
    // because the text is compact; a pattern that matches nothing returns a good file, and
    // refused() then fails for that row.
    const auto edited = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("a JSON list") << QByteArray("[1, 2]");
    // Valid JSON with a version this program knows is not enough: the object must also have the
    // shape of an annotation file.
    QTest::newRow("someone else's JSON") << QByteArray(R"({"name": "x", "version": 1})");
    QTest::newRow("no version") << edited("\"version\":1", "\"version\":\"one\"");
    QTest::newRow("kind not a text") << edited("\"Circle\"", "7");
    // 1e300 is a legal JSON number, but turning such a double into an int is undefined in C++. The
    // range has to be checked before the conversion, here and for the counter in the next row.
    QTest::newRow("coordinate beyond any integer") << edited("[5,7]", "[1e300,7]");
    QTest::newRow("name counter beyond any integer")
        << edited("\"nameCounter\":5", "\"nameCounter\":-1e300");
    QTest::newRow("coordinate not whole") << edited("[5,7]", "[5.5,7]");
    QTest::newRow("point of three") << edited("[5,7]", "[5,7,9]");
    QTest::newRow("radius 0") << edited("\"radius\":12", "\"radius\":0");
    // The sample's upper end is 200. Here the lower end, 220, lies above it, and in the next row
    // it equals it: both are refused, so low must be strictly below high.
    QTest::newRow("range upside down") << edited("\"low\":12", "\"low\":220");
    QTest::newRow("range empty") << edited("\"low\":12", "\"low\":200");
    QTest::newRow("remark not a text") << edited("\"remark\":\"", "\"remark\":[\"");
    const QByteArray withSurface
        = QJsonDocument::fromJson(surfaced().toJson("IR_0001.bmp")).toJson(QJsonDocument::Compact);
    const auto surfaceEdited = [&withSurface](const char* from, const char* to) {
        QByteArray bytes = withSurface;
        return bytes.replace(from, to);
    };
    // The surface of the whole image has 0.8 and the rectangle has 0.3, so this row and the next
    // each reach a different one of the two places where an emissivity is stored.
    QTest::newRow("emissivity 0") << surfaceEdited("\"emissivity\":0.8", "\"emissivity\":0");
    QTest::newRow("shape's emissivity a text")
        << surfaceEdited("\"emissivity\":0.3", "\"emissivity\":\"0.3\"");
    // Absolute zero is -273.15 °C, which makes -274 the first whole degree out of range.
    QTest::newRow("reflected below absolute zero")
        << surfaceEdited("\"reflected\":35", "\"reflected\":-274");
    QTest::newRow("larger than any annotation file") << QByteArray(5 * 1024 * 1024, ' ');
    // What an older version wrote: a remark far beyond the limit, the file 4.9 MB.
    ShotAnnotations huge = sample();
    // Each letter takes one byte in the file, so the remark alone makes 4,830,000 bytes. That is
    // less than the 5,242,880 bytes of the row before, and this content is well-formed JSON.
    huge.remark = QString(4830 * 1000, QLatin1Char('r'));
    QTest::newRow("a huge remark of an older version") << huge.toJson("IR_0001.bmp");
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
    // Nothing read before the fault was met may leak out: a damaged file gives blank annotations,
    // not half of the user's work.
    QVERIFY(loaded.annotations == ShotAnnotations());
    // What cannot be read may still hold the user's work: neither new work nor nothing at all
    // is written over it.
    QString error;
    QVERIFY(!store.save(key, sample(), "IR_0001.bmp", &error));
    QVERIFY2(error.contains("cannot be read"), qPrintable(error));
    // Saving blank annotations succeeds where no file exists, as emptyAnnotations shows. Over an
    // unreadable file it must fail like any other save.
    QVERIFY(!store.save(key, ShotAnnotations(), "IR_0001.bmp", &error));
    // Compared byte for byte after both attempts, so even a rewrite with the same meaning would
    // show.
    QCOMPARE(readAll(store.pathOf(key)), content);

    // A folder in the file's place is not read either.
    QVERIFY(QFile::remove(store.pathOf(key)));
    QVERIFY(QDir().mkdir(store.pathOf(key)));
    QCOMPARE(store.load(key).status, AnnotationStore::Loaded::Damaged);
}

void tst_AnnotationStore::specialFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a link to a good file") << "link";
    // QFileInfo::exists follows a link and says no for this one, so a check by that alone would
    // take the place for free.
    QTest::newRow("a dangling link") << "dangling";
    QTest::newRow("a folder") << "folder";
}

void tst_AnnotationStore::specialFilesAreLeftAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const AnnotationStore store(dir.filePath("store"));
    // The entry has to be in place before the store is first used, so the test makes the folder
    // itself.
    QVERIFY(QDir().mkpath(store.folder()));
    const QString path = store.pathOf(key);
    // Lies outside the store's folder, so the link leads out of it. Its content is good, so a load
    // that followed the link would succeed.
    const QString good = dir.filePath("good.json");
    QVERIFY(writeAll(good, sample().toJson("IR_0001.bmp")));
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "link")
        QVERIFY(QFile::link(good, path));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath("gone.json"), path));
    else
        QVERIFY(QDir().mkdir(path));

    // A pipe is opened without waiting for a writer: this returns at once.
    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Damaged);
    QVERIFY(!loaded.reason.isEmpty());
    QString error;
    QVERIFY(!store.save(key, sample(), "IR_0001.bmp", &error));
    // Made only after the save, since QFileInfo may keep what it once read about a path.
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), kind == "link" || kind == "dangling");
    QCOMPARE(after.isDir(), kind == "folder");
    // A save that wrote through the link would change this file and leave the link itself looking
    // untouched.
    QCOMPARE(readAll(good), sample().toJson("IR_0001.bmp"));
}

void tst_AnnotationStore::setAside()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    const QString path = store.pathOf(key);
    QVERIFY(writeAll(path, "damaged one"));
    // Takes the first name setAside would use, which forces it on to ".damaged.2".
    QVERIFY(writeAll(path + ".damaged", "damaged before"));
    QString movedTo;
    QString error;
    QVERIFY2(store.setAside(key, &movedTo, &error), qPrintable(error));
    // An earlier one set aside is kept too.
    QCOMPARE(movedTo, path + ".damaged.2");
    QCOMPARE(readAll(movedTo), QByteArray("damaged one"));
    QCOMPARE(readAll(path + ".damaged"), QByteArray("damaged before"));
    // With the file moved away the place is free again: load finds nothing, and the save that a
    // damaged file would have blocked goes through.
    QCOMPARE(store.load(key).status, AnnotationStore::Loaded::None);
    QVERIFY2(store.save(key, sample(), "IR_0001.bmp", &error), qPrintable(error));

    // Nothing to set aside: the system's reason.
    QVERIFY(QFile::remove(path));
    QVERIFY(!store.setAside(key, &movedTo, &error));
    QVERIFY2(error.contains("No such file"), qPrintable(error));
}

void tst_AnnotationStore::laterShapesAndKeysSurvive()
{
    // A file a later or a fellow version wrote: a shape kind, keys and a long integer this one
    // does not know. All of it comes back after a save of changed work.
    QByteArray later = sample().toJson("IR_0001.bmp");
    // Edited as text, because 12345678901234567891 is above the largest signed 64-bit integer and
    // a QJsonObject would round it to a double. The bracket in the pattern matters: the "shapes"
    // inside the findings is an object, so only the real list matches.
    later.replace("\"shapes\": [", R"("inspection": {"ticket": 12345678901234567891},
        "shapes": [ {"kind": "Polygon", "name": "P1", "points": [[1, 2], [3, 4], [5, 1]]},)");
    later.replace("\"name\": \"S1\"", R"("name": "S1", "colour": "#ff0000")");
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. The reference
    // counts the list with the polygon in front: P1 is 0, S1 is 1, S2 is 2. With the polygon left
    // out, S2 becomes 1.
    later.replace("\"palette\"", R"("zoom": 9007199254740993, "scale": 12345678901234567.91,
        "reference": 2, "palette")");
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QVERIFY(writeAll(store.pathOf(key), later));
    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Ok);
    // The polygon is not among the shapes. The lists are equal although S1 came with a colour, so
    // unknown keys take no part in comparing shapes.
    QCOMPARE(loaded.annotations.shapes, sample().shapes);
    // The ΔT reference counted the unknown shape; it now counts the known ones (S2).
    QCOMPARE(KeptView::read(loaded.annotations.view).reference, 1);

    ShotAnnotations changed = sample();
    changed.remark = "changed";
    // Takes out the line S2, which leaves three known shapes. With the polygon that makes the four
    // counted below.
    changed.shapes.removeAt(1);
    changed.view = loaded.annotations.view;
    // The new work was built from sample(), which has neither the polygon nor the extra keys. This
    // takes them over from what was loaded.
    changed.keepOthersOf(loaded.annotations);
    QString error;
    QVERIFY2(store.save(key, changed, "IR_0001.bmp", &error), qPrintable(error));
    const QByteArray written = readAll(store.pathOf(key));
    // Searched in the raw bytes, since reading the number through QJsonDocument would round it and
    // hide a loss.
    QVERIFY2(written.contains("12345678901234567891"), written.constData());
    QVERIFY(written.contains("9007199254740993"));
    QVERIFY(written.contains("\"colour\": \"#ff0000\""));
    const QJsonObject root = QJsonDocument::fromJson(written).object();
    const QJsonArray shapes = root.value("shapes").toArray();
    QCOMPARE(shapes.size(), 4);
    // The polygon stood first in the file and is written last: unknown shapes follow the known
    // ones.
    QCOMPARE(shapes.at(3).toObject().value("kind").toString(), QStringLiteral("Polygon"));
    QCOMPARE(shapes.at(3).toObject().value("points").toArray().size(), 3);
    const AnnotationStore::Loaded again = store.load(key);
    QCOMPARE(again.status, AnnotationStore::Loaded::Ok);
    QVERIFY(again.annotations == changed);
}

void tst_AnnotationStore::nothingUnreadableIsWritten()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QString error;
    ShotAnnotations tooLarge = sample();
    // The remark alone is as long as the whole file may be, so the keys and shapes around it push
    // the file over the limit.
    tooLarge.remark = QString(int(ShotAnnotations::fileLimit), QLatin1Char('x'));
    QVERIFY(!store.save(key, tooLarge, "IR_0001.bmp", &error));
    QVERIFY2(error.contains("larger than"), qPrintable(error));
    ShotAnnotations tooMany = sample();
    // All are copies of the sample's dot, its name S1 included. The save at the limit further down
    // succeeds, so equal names are no reason to refuse.
    tooMany.shapes.fill(sample().shapes.first(), ShotAnnotations::shapeLimit + 1);
    QVERIFY(!store.save(key, tooMany, "IR_0001.bmp", &error));
    QVERIFY2(error.contains("not valid"), qPrintable(error));
    // Both refusals came before anything was put in place: with no earlier file, none may appear
    // now.
    QVERIFY(!QFileInfo::exists(store.pathOf(key)));
    // At the limit itself it is written and read back.
    tooMany.shapes.removeLast();
    QVERIFY2(store.save(key, tooMany, "IR_0001.bmp", &error), qPrintable(error));
    QCOMPARE(store.load(key).annotations.shapes.size(), ShotAnnotations::shapeLimit);
}

void tst_AnnotationStore::newerFormatIsKept()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QByteArray newer = sample().toJson("IR_0001.bmp");
    // Version 3, because 2 is already in use for files with surfaces.
    newer.replace("\"version\": 1", "\"version\": 3");
    newer.replace("\"shapes\"", "\"layers\": [], \"shapes\"");
    QVERIFY(writeAll(store.pathOf(key), newer));

    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Newer);
    // The reason must name the version found, and the status is Newer rather than Damaged, so the
    // file is not reported as broken.
    QVERIFY(loaded.reason.contains("3"));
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
    // With the shapes gone the counter cannot be worked out from their names, so it has to be
    // stored by itself and come back as 5.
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
    // The second save reports success whether or not it wrote. A different shot name alone is no
    // reason to write, so "the same again" leaves IR_0001.bmp in the file.
    const QJsonObject root = QJsonDocument::fromJson(readAll(store.pathOf(key))).object();
    QCOMPARE(root.value("shot").toString(), written ? "IR_0002.bmp" : "IR_0001.bmp");
    QVERIFY(store.load(key).annotations == next);
}

void tst_AnnotationStore::fullDisk()
{
    SmallDisk disk(256);
    // Mounting a disk is not possible everywhere; the test is then skipped with the reason, not
    // failed.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const AnnotationStore store(disk.path());
    QString error;
    QVERIFY2(store.save(key, sample(), "IR_0001.bmp", &error), qPrintable(error));
    const QByteArray before = readAll(store.pathOf(key));

    ShotAnnotations large = sample();
    large.remark = QString(64 * 1024, QLatin1Char('x'));
    // The first save needs room, so the disk is filled only after it. The 64 KiB remark cannot fit
    // into the 4 KiB left.
    QVERIFY(disk.leaveFree(4 * 1024));
    QVERIFY(!store.save(key, large, "IR_0001.bmp", &error));
    QVERIFY2(error.contains("No space left on device"), qPrintable(error));
    // Emptying the old file before writing the new one would show here: the old content must stay
    // until the new is complete.
    QCOMPARE(readAll(store.pathOf(key)), before);
    QVERIFY(store.load(key).annotations == sample());
}

void tst_AnnotationStore::viewSettings_data()
{
    // In these rows an empty text or -1 means that nothing usable was kept. The modes seen are 0
    // for off, 2 for below and 3 for between.
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("low");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("reference");
    // The low end, 30.5, lies above the high end, -4, and both are accepted as they stand. The
    // colour comes back in lower case.
    QTest::newRow("all kept") << QByteArray(
        R"({"palette": "rainbow", "reference": 2, "isotherm": {"mode": "between",
               "low": 30.5, "high": -4, "colour": "#FF00aa"}})")
                              << "rainbow" << 3 << 30.5 << "#ff00aa" << 2;
    QTest::newRow("nothing kept") << QByteArray("{}") << "" << -1 << 0.0 << "" << -1;
    // 0 is a real shape index and must not be mistaken for "no reference", which is -1.
    QTest::newRow("reference on the first shape")
        << QByteArray(R"({"reference": 0})") << "" << -1 << 0.0 << "" << 0;
    QTest::newRow("isotherm off keeps no ends")
        << QByteArray(R"({"isotherm": {"mode": "off"}})") << "" << 0 << 0.0 << "" << -1;
    // One bad end drops the whole isotherm, though its mode and high end are good. A reference of
    // 1.5 is dropped, not rounded.
    QTest::newRow("damaged values count as not kept")
        << QByteArray(R"({"palette": 3, "reference": 1.5, "isotherm": {"mode": "above",
               "low": "hot", "high": 1}})")
        << "" << -1 << 0.0 << "" << -1;
    QTest::newRow("unknown mode, negative reference")
        << QByteArray(R"({"reference": -1, "isotherm": {"mode": "inside", "low": 1, "high": 2}})")
        << "" << -1 << 0.0 << "" << -1;
    // Unlike a bad end, a bad colour costs only itself: the mode and the ends stay. 1e3 reads as
    // 1000.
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
    // An isotherm that is switched off still gives a record, with mode 0. Only a view that kept
    // none gives no value.
    QCOMPARE(isotherm.has_value(), mode != KeptView::NoIsotherm);
    if (isotherm) {
        QCOMPARE(int(isotherm->mode), mode);
        // No colour kept becomes an invalid QColor, and setIsotherm must turn that back into an
        // empty text.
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
    // Starts from an empty object, so the second read sees nothing but what writeInto put there.
    read.writeInto(&written);
    QCOMPARE(KeptView::read(written), read);
}

void tst_AnnotationStore::viewKeepsLaterKeys()
{
    // Keys a later version adds survive a save by this one; keys this one knows follow the view.
    QJsonObject view { { "palette", "rainbow" }, { "reference", 0 }, { "zoom", 2.5 } };
    KeptView shown = KeptView::read(view);
    shown.palette = "whitehot";
    // Writing -1 takes the key away: the expected object below has no "reference" at all.
    shown.reference = -1;
    // Changes the given object in place and does not build a new one, which is how "zoom" stays.
    shown.writeInto(&view);
    QCOMPARE(view, QJsonObject({ { "palette", "whitehot" }, { "zoom", 2.5 } }));
}

void tst_AnnotationStore::surfacesAreKept()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QString error;
    QVERIFY2(store.save(key, surfaced(), "IR_0001.bmp", &error), qPrintable(error));
    const AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Ok);
    QVERIFY(loaded.annotations == surfaced());
    QCOMPARE(loaded.annotations.shapeSurface(2)->reflectedCelsius, -5.5);
    // Only shape 2 was given a surface of its own. The others have none, and the surface of the
    // whole image is not handed out in its place.
    QVERIFY(!loaded.annotations.shapeSurface(0));
    QVERIFY(!loaded.annotations.shapeSurface(3));
    // An older Kelvo would drop the values on saving: it is told to leave the file alone.
    const QJsonObject root = QJsonDocument::fromJson(readAll(store.pathOf(key))).object();
    QCOMPARE(root.value("version").toInt(), 2);

    // Taking the surfaces away makes it a file every Kelvo reads again; a version-1 file reads
    // as the camera's own reading.
    QVERIFY2(store.save(key, sample(), "IR_0001.bmp", &error), qPrintable(error));
    // The version follows from the content and not from the program that writes: the same store
    // wrote 2 above and goes back to 1 here.
    QCOMPARE(
        QJsonDocument::fromJson(readAll(store.pathOf(key))).object().value("version").toInt(), 1);
    const AnnotationStore::Loaded older = store.load(key);
    QVERIFY(!older.annotations.surface);
    QVERIFY(older.annotations.shapeSurfaces.isEmpty());
}

void tst_AnnotationStore::unknownKeysAreKept()
{
    QTemporaryDir dir;
    const AnnotationStore store(dir.path());
    QByteArray later = sample().toJson("IR_0001.bmp");
    later.replace("\"shapes\"", "\"inspector\": {\"name\": \"K\"}, \"shapes\"");
    QVERIFY(writeAll(store.pathOf(key), later));
    AnnotationStore::Loaded loaded = store.load(key);
    QCOMPARE(loaded.status, AnnotationStore::Loaded::Ok);

    // A copy of what was loaded already carries the unknown key, so no keepOthersOf is needed,
    // unlike in laterShapesAndKeysSurvive.
    ShotAnnotations changed = loaded.annotations;
    changed.remark = "changed";
    // A surface also moves the file from version 1 to 2, so the unknown key has to survive that
    // step as well.
    changed.surface = kelvo::Surface { 0.9, 20.0 };
    QString error;
    QVERIFY2(store.save(key, changed, "IR_0001.bmp", &error), qPrintable(error));
    const QJsonObject root = QJsonDocument::fromJson(readAll(store.pathOf(key))).object();
    QCOMPARE(root.value("inspector").toObject().value("name").toString(), QStringLiteral("K"));
    QCOMPARE(root.value("remark").toString(), QStringLiteral("changed"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_AnnotationStore)
#include "tst_annotationstore.moc"
