// The shown shot without the window: opening brings its kept work back, leaving it keeps the
// work, the display range it keeps is its own, and its report shows what is shown.

#include "shotsession.h"

#include "pluginbinder.h"
#include "privatedatahome.h"
#include "rangeeditor.h"
#include "selmodel.h"
#include "shotwriter.h"

#include "iimagefile.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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
    void add(QObject* shape, SelParam* param)
    {
        if (m_model->rowOfShape(shape) < 0)
            m_model->addShape({ shape, param });
    }

private:
    SelModel* m_model;
};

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

private:
    // Opens the folder's shot name as the window does: loaded, then shown.
    IImageFile* open(const QString& name);
    AnnotationStore store() const { return AnnotationStore(m_session->annotationFolder()); }
    static QString keyOf(IImageFile* file)
    {
        return AnnotationStore::keyOfFile(file->fileInfo().absoluteFilePath());
    }

    BoundPlugins m_bound;
    QTemporaryDir m_shots;
    std::unique_ptr<QTemporaryDir> m_annotations;
    SelModel* m_measurements = nullptr;
    ShotSession* m_session = nullptr;
};

void tst_ShotSession::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    // Two shots of different pictures, so their kept work is told apart.
    for (int shot = 0; shot < 2; ++shot) {
        const ShotSpec spec = ShotWriter::makeSpec(
            320, 240, [shot](int x, int y) { return quint8((x + y * (shot + 1)) % 256); });
        QVERIFY(ShotWriter::write(m_shots.filePath(QStringLiteral("IR_%1.bmp").arg(shot)), spec));
    }
    QVERIFY(m_bound.shotStore->setFolder(m_shots.path(), true));
    QCOMPARE(m_bound.shotStore->files().size(), 2);
}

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
    connect(m_bound.plate->object(), SIGNAL(rangeChanged(int, int)), m_session,
        SLOT(followPlateRange(int, int)));
    auto* rows = new MeasurementRows(m_measurements);
    rows->setParent(m_measurements);
    connect(m_bound.viewer->object(), SIGNAL(shapeParamUpdate(QObject*, SelParam*)), rows,
        SLOT(add(QObject*, SelParam*)));
}

void tst_ShotSession::cleanup()
{
    m_session->close();
    delete m_session;
    delete m_measurements;
}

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
    kept.shapes = {
        { ShapeKind::Rectangle, QPoint(10, 20), QPoint(60, 80), 0, QStringLiteral("S6") },
        { ShapeKind::Dot, QPoint(900, 900), QPoint(), 0, QStringLiteral("S7") }
    }; // off the picture
    kept.view = QJsonObject { { "reference", 0 }, { "later", "kept" } };
    IImageFile* file = m_bound.shotStore->files().first();
    QVERIFY(store().save(keyOf(file), kept, file->fileInfo().fileName(), nullptr));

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
    QCOMPARE(m_measurements->reference(), shapes.first());
    QCOMPARE(m_measurements->nameCounter(), 7);
    QCOMPARE(m_session->rangeMin(), 40);
    QCOMPARE(m_session->rangeMax(), 200);

    // Only looked at: the kept file stays as it was, the shape left out too.
    QVERIFY(m_session->save());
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
    QCOMPARE(again.annotations.view.value("reference").toInt(), 0);
}

void tst_ShotSession::closeKeepsOnlyWhatTheUserAdded()
{
    IImageFile* first = open(QStringLiteral("IR_0.bmp"));
    QVERIFY(first);
    // Nothing added: nothing written.
    IImageFile* second = open(QStringLiteral("IR_1.bmp"));
    QVERIFY(second);
    QCOMPARE(store().load(keyOf(first)).status, AnnotationStore::Loaded::None);

    // A remark, then the shot left: kept with its shot, and not carried to the next one.
    m_session->setRemark(QStringLiteral("Window frame"));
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
    IImageFile* second = open(QStringLiteral("IR_1.bmp"));
    QVERIFY(second);
    QCOMPARE(store().load(keyOf(first)).annotations.rangeMax, 180);
    QCOMPARE(m_session->rangeMin(), 60);
    QCOMPARE(m_session->rangeMax(), 180);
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

    m_session->followPlateRange(64, 192);
    const ReportInput narrowed = m_session->reportInput(QStringLiteral("EN"));
    QVERIFY(narrowed.scale.lowText != whole.scale.lowText);
    QVERIFY(narrowed.scale.highText != whole.scale.highText);
}

QTEST_MAIN(tst_ShotSession)
#include "tst_shotsession.moc"
