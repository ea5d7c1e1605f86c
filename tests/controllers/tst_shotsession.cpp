// The shown shot without the window: opening brings its kept work back, leaving it keeps the
// work, the display range it keeps is its own, and its report shows what is shown.

#include "shotsession.h"

#include "keptfilenotice.h"
#include "pluginbinder.h"
#include "privatedatahome.h"
#include "rangeeditor.h"
#include "remarkfield.h"
#include "selmodel.h"
#include "shotwriter.h"

#include "imagefile.h"

#include "iimagefile.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {
// A file that cannot be opened gives "(none)", so a missing file never compares equal to an empty
// one. Opening follows symbolic links, so for a link this reads the target's bytes.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// True only when the whole of bytes was accepted. The QFile closes as the function returns, so the
// session can read the path straight afterwards.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

// The measurement table's side of the viewer's reports, as the window keeps it: a row for
// every new shape.
class MeasurementRows : public QObject
{
    Q_OBJECT
public:
    explicit MeasurementRows(SelModel* model)
        : m_model(model)
    {
    }
public slots:
    // The viewer may report the same shape more than once, as its parameters change. rowOfShape
    // gives a negative number for a shape not yet in the model, so only the first report adds a
    // row.
    void add(QObject* shape, SelParam* param)
    {
        if (m_model->rowOfShape(shape) < 0)
            m_model->addShape({ shape, param });
    }

private:
    // Borrowed. init() makes this object a child of the model, so it goes when the model is
    // deleted.
    SelModel* m_model;
};

// The plug-ins and the shots folder are made once and shared by the tests. The annotation folder,
// the measurements and the session are made anew in init(), so work kept by one test is not found
// by the next.
class tst_ShotSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openBringsBackTheKeptWork();
    void closeKeepsOnlyWhatTheUserAdded();
    void aRangeKeptOverShotsIsNoShotsOwn();
    void reportShowsTheShownRangeAndRemark();
    void unreadableKeptFileIsLeftAlone_data();
    void unreadableKeptFileIsLeftAlone();
    void startOverSetsTheOldFileAside();
    void remarkFieldRefusesWhatCannotBeKept();
    void aShotChangedOnTheCardIsReadAgain();

private:
    // Opens the folder's shot name as the window does: loaded, then shown.
    IImageFile* open(const QString& name);
    // A store made anew on the session's folder for each call, so the tests can plant and read
    // kept files without going through the session.
    AnnotationStore store() const { return AnnotationStore(m_session->annotationFolder()); }
    // The key is taken from the file as it lies on disk at the time of the call, so it changes
    // when another picture is put at the same path.
    static QString keyOf(IImageFile* file)
    {
        return AnnotationStore::keyOfFile(file->fileInfo().absoluteFilePath());
    }

    // Bound once and used by all tests, so the viewer outlives each session. That is why cleanup()
    // has to take the shot out of it.
    BoundPlugins m_bound;
    QTemporaryDir m_shots;
    // Held by pointer so that init() can replace it. The assignment deletes the former folder
    // along with its kept files.
    std::unique_ptr<QTemporaryDir> m_annotations;
    SelModel* m_measurements = nullptr;
    ShotSession* m_session = nullptr;
};

// A failed check here keeps Qt Test from running any of the test functions, so they can rely on
// the plug-ins and both shots being there.
void tst_ShotSession::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    // Two shots of different pictures, so their kept work is told apart.
    for (int shot = 0; shot < 2; ++shot) {
        // The slope of y differs: at (10, 20) shot 0 has 10 + 20 = 30 and shot 1 has 10 + 40 = 50.
        // Sums past 255 wrap, for example 300 becomes 44.
        const ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [shot](int x, int y) { return quint8((x + y * (shot + 1)) % 256); });
        QVERIFY(ShotWriter::write(m_shots.filePath(QStringLiteral("IR_%1.bmp").arg(shot)), spec));
    }
    QVERIFY(m_bound.shotStore->setFolder(m_shots.path(), true));
    QCOMPARE(m_bound.shotStore->files().size(), 2);
}

// Runs before each test function, and before each data row of a data-driven one.
void tst_ShotSession::init()
{
    m_annotations = std::make_unique<QTemporaryDir>();
    m_measurements = new SelModel(this);
    m_session = new ShotSession(
        { m_bound.viewer, m_bound.viewer2, m_bound.plate, m_bound.plate2, m_measurements },
        m_annotations->path(), this);
    // As the window wires them: the viewer's file and the plate's range are followed.
    connect(m_bound.viewer->object(), SIGNAL(fileUpdated(IImageFile*)), m_session,
        SLOT(followViewerFile(IImageFile*)));
    // Connected by name because the plug-in hands out its plate as a plain QObject. A misspelt
    // signature would only show as a warning at run time.
    connect(m_bound.plate->object(), SIGNAL(rangeChanged(int, int)), m_session,
        SLOT(followPlateRange(int, int)));
    // Parented to the model so that deleting the model in cleanup() also ends the connection
    // below. Without that, each test would leave one more receiver on the shared viewer, holding a
    // model already deleted.
    auto* rows = new MeasurementRows(m_measurements);
    rows->setParent(m_measurements);
    connect(m_bound.viewer->object(), SIGNAL(shapeParamUpdate(QObject*, SelParam*)), rows,
        SLOT(add(QObject*, SelParam*)));
}

// Runs after a failed test too. The session is closed while the viewer and the measurements still
// exist, and deleted before the model it was given.
void tst_ShotSession::cleanup()
{
    m_session->close();
    delete m_session;
    delete m_measurements;
}

// Gives null both when no shot has that name and when the shot cannot be loaded. If another shot
// is shown, opening this one also leaves that one, which is how several tests get its work
// written.
IImageFile* tst_ShotSession::open(const QString& name)
{
    for (IImageFile* file : m_bound.shotStore->files()) {
        if (file->fileInfo().fileName() == name) {
            if (!file->load())
                return nullptr;
            m_session->open(file);
            return file;
        }
    }
    return nullptr;
}

void tst_ShotSession::openBringsBackTheKeptWork()
{
    ShotAnnotations kept;
    kept.remark = QStringLiteral("Roof, north side");
    kept.rangeMin = 40;
    kept.rangeMax = 200;
    kept.nameCounter = 7;
    // The shots are 320 by 240, so the rectangle S6 lies on the picture and the dot S7 at (900,
    // 900) does not. One shape of the two should come back.
    kept.shapes = {
        { ShapeKind::Rectangle, QPoint(10, 20), QPoint(60, 80), 0, QStringLiteral("S6") },
        { ShapeKind::Dot, QPoint(900, 900), QPoint(), 0, QStringLiteral("S7") }
    }; // off the picture
    // "reference" is the index of a shape, here 0 for S6. "later" stands for a key the session
    // does not know and must carry through a save.
    kept.view = QJsonObject { { "reference", 0 }, { "later", "kept" } };
    IImageFile* file = m_bound.shotStore->files().first();
    QVERIFY(store().save(keyOf(file), kept, file->fileInfo().fileName(), nullptr));

    // Both spies have to exist before the shot is opened, as the signals come during the opening.
    QSignalSpy remarks(m_session, &ShotSession::remarkRestored);
    QSignalSpy messages(m_session, &ShotSession::message);
    QCOMPARE(open(file->fileInfo().fileName()), file);

    QCOMPARE(m_session->currentFile(), file);
    QCOMPARE(remarks.value(0).value(0).toString(), kept.remark);
    QCOMPARE(m_session->remark(), kept.remark);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().first().toString().contains("1 of the kept shapes"));
    const QList<QObject*> shapes = m_bound.viewer->shapes();
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(qobject_cast<IMeasurementShape*>(shapes.first())->record().name, QStringLiteral("S6"));
    // Index 0 of the kept shapes has become the live shape object in the viewer.
    QCOMPARE(m_measurements->reference(), shapes.first());
    QCOMPARE(m_measurements->nameCounter(), 7);
    QCOMPARE(m_session->rangeMin(), 40);
    QCOMPARE(m_session->rangeMax(), 200);

    // Only looked at: the kept file stays as it was, the shape left out too.
    QVERIFY(m_session->save());
    // Compares everything, so S7 must still be in the file although the viewer shows only S6.
    QCOMPARE(store().load(keyOf(file)).annotations, kept);

    // Changed by the user: kept as shown, the shape left out gone, the later key still there.
    m_session->setRemark(QStringLiteral("Roof, south side"));
    QVERIFY(m_session->save());
    const AnnotationStore::Loaded again = store().load(keyOf(file));
    QCOMPARE(again.status, AnnotationStore::Loaded::Ok);
    QCOMPARE(again.annotations.shapes.size(), 1);
    QCOMPARE(again.annotations.remark, QStringLiteral("Roof, south side"));
    QCOMPARE(again.annotations.rangeMin, 40);
    QCOMPARE(again.annotations.view.value("later").toString(), QStringLiteral("kept"));
    // The reference is still S6, which is also first among the shapes that remain.
    QCOMPARE(again.annotations.view.value("reference").toInt(), 0);
}

void tst_ShotSession::closeKeepsOnlyWhatTheUserAdded()
{
    IImageFile* first = open(QStringLiteral("IR_0.bmp"));
    QVERIFY(first);
    // Nothing added: nothing written.
    IImageFile* second = open(QStringLiteral("IR_1.bmp"));
    QVERIFY(second);
    // None means there is no kept file at all, not one with empty contents.
    QCOMPARE(store().load(keyOf(first)).status, AnnotationStore::Loaded::None);

    // A remark, then the shot left: kept with its shot, and not carried to the next one.
    m_session->setRemark(QStringLiteral("Window frame"));
    // Made after IR_1 was opened, so the first signal it records belongs to IR_0.
    QSignalSpy remarks(m_session, &ShotSession::remarkRestored);
    open(QStringLiteral("IR_0.bmp"));
    QCOMPARE(remarks.value(0).value(0).toString(), QString());
    QCOMPARE(store().load(keyOf(second)).annotations.remark, QStringLiteral("Window frame"));

    m_session->close();
    QCOMPARE(m_session->currentFile(), nullptr);
    QCOMPARE(m_bound.viewer->imageFile(), nullptr);
    open(QStringLiteral("IR_1.bmp"));
    QCOMPARE(m_session->remark(), QStringLiteral("Window frame"));
}

// Tells a range the user set on a shot from one merely carried over to it: both are shown, but
// only the first is part of the shot's kept work.
void tst_ShotSession::aRangeKeptOverShotsIsNoShotsOwn()
{
    RangeEditor editor;
    m_session->setRangeEditor(&editor);
    IImageFile* first = open(QStringLiteral("IR_0.bmp"));
    QVERIFY(first);
    // The user narrows the range on the first shot: that is its own range.
    emit editor.rangeTyped(60, 180);
    QCOMPARE(m_session->rangeMin(), 60);
    QCOMPARE(m_session->shownAnnotations().rangeMin, 60);
    QCOMPARE(m_session->shownAnnotations().rangeMax, 180);

    // Kept over shots, the range is shown on the next shot but kept as no part of its work.
    editor.setKeepsRange(true);
    // Leaving the first shot writes its range of 60 to 180, and the same range is then carried
    // over to this one.
    IImageFile* second = open(QStringLiteral("IR_1.bmp"));
    QVERIFY(second);
    QCOMPARE(store().load(keyOf(first)).annotations.rangeMax, 180);
    QCOMPARE(m_session->rangeMin(), 60);
    QCOMPARE(m_session->rangeMax(), 180);
    // The session shows 60 to 180, yet counts nothing on this shot as the user's own work, so
    // leaving it would have nothing to keep.
    QVERIFY(m_session->shownAnnotations().isEmpty());
}

void tst_ShotSession::reportShowsTheShownRangeAndRemark()
{
    QVERIFY(open(QStringLiteral("IR_0.bmp")));
    m_session->setRemark(QStringLiteral("Boiler"));
    const ReportInput whole = m_session->reportInput(QStringLiteral("EN"));
    QCOMPARE(whole.remarks, QStringLiteral("Boiler"));
    QCOMPARE(whole.language, QStringLiteral("EN"));
    QVERIFY(!whole.picture.isNull());
    QVERIFY(!whole.scale.isEmpty());

    // Calls the slot directly, as the plate's signal would. Both ends move, so both texts of the
    // scale have to differ from the first report's.
    m_session->followPlateRange(64, 192);
    const ReportInput narrowed = m_session->reportInput(QStringLiteral("EN"));
    QVERIFY(narrowed.scale.lowText != whole.scale.lowText);
    QVERIFY(narrowed.scale.highText != whole.scale.highText);
}

// Each row gives the kind of thing to put at the kept file's path and the bytes for it. The test
// after it runs once for each row, with a new annotation folder.
void tst_ShotSession::unreadableKeptFileIsLeftAlone_data()
{
    ShotAnnotations good;
    good.remark = QStringLiteral("Roof");
    good.shapes = { { ShapeKind::Dot, QPoint(5, 7), QPoint(), 0, QStringLiteral("S1") } };
    ShotAnnotations huge = good;
    // Each letter takes one byte in the JSON, so this remark alone makes the file about 4.8
    // million bytes long.
    huge.remark = QString(4830 * 1000, QLatin1Char('r')); // as an older version kept it
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    // The first 60 bytes of a valid file, so the JSON ends before its closing brace.
    QTest::newRow("cut short") << "file" << good.toJson("IR_0.bmp").left(60);
    QTest::newRow("malformed") << "file" << QByteArray("{\"format\": \"kelvo-annotations\", [");
    QTest::newRow("over the size limit") << "file" << huge.toJson("IR_0.bmp");
    QTest::newRow("a pipe") << "fifo" << QByteArray();
    // The target holds valid content, so a refusal can only come from the path being a link.
    QTest::newRow("a link to a good file") << "link" << good.toJson("IR_0.bmp");
}

void tst_ShotSession::unreadableKeptFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    IImageFile* file = m_bound.shotStore->files().first();
    QVERIFY(file->load());
    // The very path at which the session will look for this shot's kept file.
    const QString path = store().pathOf(keyOf(file));
    if (kind == "fifo") {
        // Nobody writes to this pipe. Opening it for reading in the ordinary way would wait for a
        // writer and hang the test, so the session has to look at the file's type first.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "link") {
        QVERIFY(writeBytes(m_annotations->filePath("elsewhere.json"), content));
        QVERIFY(QFile::link(m_annotations->filePath("elsewhere.json"), path));
    } else {
        QVERIFY(writeBytes(path, content));
    }

    QSignalSpy messages(m_session, &ShotSession::message);
    QStatusBar bar;
    // Made before the shot is opened, so its text has to follow the change in the session.
    KeptFileNotice notice(m_session, &bar);
    m_session->open(file);
    QCOMPARE(m_session->keptFile(), ShotSession::KeptFile::Damaged);
    QVERIFY(m_bound.viewer->shapes().isEmpty());
    QVERIFY(messages.last().first().toString().contains("read-only"));
    QVERIFY2(notice.text().contains("Read-only"), qPrintable(notice.text()));
    QVERIFY(notice.startOverAction()->isEnabled());

    // Work done on it is not kept, and nothing is written over the file.
    m_session->setRemark(QStringLiteral("new work"));
    m_bound.viewer2->addShapeRecord({ ShapeKind::Dot, QPoint(9, 9), QPoint(), 0, "S2" });
    // save() reports success although nothing is written: for a damaged kept file, leaving it
    // alone is not a failure.
    QVERIFY(m_session->save());
    m_session->close();
    QVERIFY(notice.text().isEmpty());
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), kind == "link");
    // The pipe is checked by type only, since reading it with bytesOf() would block. For a link,
    // bytesOf() reads the target, which shows that the file behind it was not overwritten either.
    if (kind == "fifo")
        QVERIFY(!after.isFile() && after.exists());
    else
        QCOMPARE(bytesOf(path), content);
}

void tst_ShotSession::startOverSetsTheOldFileAside()
{
    IImageFile* file = m_bound.shotStore->files().first();
    QVERIFY(file->load());
    const QString path = store().pathOf(keyOf(file));
    // Cut off after the brace, so it does not parse and the session takes the kept file as
    // damaged.
    QVERIFY(writeBytes(path, "{ cut"));
    QStatusBar bar;
    KeptFileNotice notice(m_session, &bar);
    m_session->open(file);
    QVERIFY(notice.startOverAction()->text().contains(QFileInfo(path).fileName() + ".damaged"));

    // Renames the unreadable file by adding ".damaged", which frees the path for new work on the
    // same shot.
    notice.startOverAction()->trigger();
    QCOMPARE(m_session->keptFile(), ShotSession::KeptFile::Writable);
    QVERIFY(!notice.startOverAction()->isEnabled());
    QCOMPARE(bytesOf(path + ".damaged"), QByteArray("{ cut"));
    m_session->setRemark(QStringLiteral("kept again"));
    // Closing writes the remark, now that the kept file counts as writable again.
    m_session->close();
    QCOMPARE(store().load(keyOf(file)).annotations.remark, QStringLiteral("kept again"));
}

// No shot is open here. The field passes the text to the session and the session takes it all the
// same.
void tst_ShotSession::remarkFieldRefusesWhatCannotBeKept()
{
    QPlainTextEdit edit;
    RemarkField field(&edit, m_session);
    QSignalSpy messages(&field, &RemarkField::message);
    edit.setPlainText(QStringLiteral("Roof"));
    QCOMPARE(m_session->remark(), QStringLiteral("Roof"));

    // A paste past the limit is undone, and the remark stays what it was.
    edit.moveCursor(QTextCursor::End);
    // Four letters are there already, so this makes the text four characters longer than the
    // limit.
    edit.insertPlainText(QString(ShotAnnotations::remarkLimit, QLatin1Char('x')));
    QCOMPARE(edit.toPlainText(), QStringLiteral("Roof"));
    QCOMPARE(m_session->remark(), QStringLiteral("Roof"));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().first().toString().contains("at most"));

    // Up to the limit itself is taken.
    edit.insertPlainText(QString(ShotAnnotations::remarkLimit - 4, QLatin1Char('x')));
    // 4 letters plus limit - 4 make exactly the limit, so the bound is inclusive and no second
    // message comes.
    QCOMPARE(m_session->remark().size(), ShotAnnotations::remarkLimit);
    QCOMPARE(messages.size(), 1);
}

void tst_ShotSession::aShotChangedOnTheCardIsReadAgain()
{
    QTemporaryDir card;
    const QString path = card.filePath("IR_9.bmp");
    const QString other = card.filePath("other.bmp");
    // At (10, 5) slope 1 gives 15 and slope 3 gives 35, so the two files differ in their bytes and
    // therefore in their keys.
    const auto spec = [](int slope) {
        return ShotWriter::makeSpec(
            320, 240, [slope](int x, int y) { return quint8((x * slope + y) % 256); });
    };
    QVERIFY(ShotWriter::write(path, spec(1)));
    QVERIFY(ShotWriter::write(other, spec(3)));
    // Built directly on the path rather than taken from the shot store, so the same object can be
    // loaded again after its file was exchanged.
    ImageFile shot { QFileInfo(path) };
    QVERIFY(shot.load());
    m_session->open(&shot);
    m_session->setRemark(QStringLiteral("first picture"));
    // Remembered now, because the path will soon hold other bytes and could no longer give this
    // key.
    const QString firstKey = AnnotationStore::keyOf(shot.data()->fileBytes);

    // Another picture put in its place: opened again, the new bytes are shown and keyed, and
    // the first picture's remark stays with the first picture.
    QCOMPARE(
        ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    // The object is already loaded and its path is unchanged, so load() has to notice the
    // exchanged file instead of keeping the old bytes.
    QVERIFY(shot.load());
    // The same pointer as the shot shown. The session must still keep the first remark under the
    // old key before it looks up work for the new one.
    m_session->open(&shot);
    QCOMPARE(shot.data()->fileBytes, bytesOf(path));
    QCOMPARE(m_session->remark(), QString());
    QCOMPARE(store().load(firstKey).annotations.remark, QStringLiteral("first picture"));
    QCOMPARE(keyOf(&shot), AnnotationStore::keyOf(shot.data()->fileBytes));

    // A pipe in its place is refused at once, not waited on.
    m_session->close();
    // mkfifo() fails if anything exists at the path, so the picture has to go first.
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY(!shot.load());
    QCOMPARE(shot.loadError(), QStringLiteral("not a regular file"));
    // A pipe has no content to make a key from, so the key is empty, and this too must return
    // without waiting for a writer.
    QVERIFY(AnnotationStore::keyOfFile(path).isEmpty());
}

// Provides a main() with a QApplication, which the widgets in these tests need. The moc output is
// included after it because the Q_OBJECT classes are defined in this source file, not in a header.
QTEST_MAIN(tst_ShotSession)
#include "tst_shotsession.moc"
