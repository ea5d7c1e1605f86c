// Measuring without the window, on the real viewer: the table's rows follow the viewer's
// shapes both ways, the tools act on the viewer, the ΔT reference is chosen from a row's menu,
// and the tables are copied as the user sees them.

#include "measurecontroller.h"

#include "pluginbinder.h"
#include "selmodel.h"
#include "shotsession.h"
#include "shotwriter.h"

#include "iimagefile.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class tst_MeasureController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsFollowTheViewerBothWays();
    void toolsActOnTheViewer();
    void referenceIsChosenFromTheRowMenu();
    void copyGivesTheSelectedRowsOrAll();
    void manyKeptShapesAreMeasuredOnce();

private:
    BoundPlugins m_bound;
    QTemporaryDir m_shots;
    QTemporaryDir m_annotations;
    QWidget* m_window = nullptr;
    MeasureController* m_measure = nullptr;
    ShotSession* m_session = nullptr;
    QTableView* m_table = nullptr;
    QTableWidget* m_info = nullptr;
};

void tst_MeasureController::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    const QString shot = m_shots.filePath(QStringLiteral("IR_0.bmp"));
    QVERIFY(ShotWriter::write(
        shot, ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8((x + y) % 256); })));
    // Three kept shapes, brought back the way a shot opens.
    ShotAnnotations kept;
    kept.shapes = { { ShapeKind::Dot, QPoint(10, 10), QPoint(), 0, QStringLiteral("S1") },
        { ShapeKind::Rectangle, QPoint(20, 20), QPoint(80, 60), 0, QStringLiteral("S2") },
        { ShapeKind::Circle, QPoint(160, 120), QPoint(), 30, QStringLiteral("S3") } };
    kept.nameCounter = 3;
    QVERIFY(AnnotationStore(m_annotations.path())
                .save(AnnotationStore::keyOfFile(shot), kept, QStringLiteral("IR_0.bmp"), nullptr));
    QVERIFY(m_bound.shotStore->setFolder(m_shots.path(), true));
}

void tst_MeasureController::init()
{
    m_window = new QWidget;
    m_measure = new MeasureController(m_bound.viewer, m_window);
    m_table = new QTableView(m_window);
    m_info = new QTableWidget(3, 2, m_window);
    m_measure->setTables(m_table, m_info);
    QObject* viewer = m_bound.viewer->object();
    connect(viewer, SIGNAL(shapeParamUpdate(QObject*, SelParam*)), m_measure,
        SLOT(shapeParamUpdate(QObject*, SelParam*)));
    connect(viewer, SIGNAL(selectedShape(const QObject*)), m_measure,
        SLOT(selectedShape(const QObject*)));
    connect(viewer, SIGNAL(removedShape(const QObject*)), m_measure,
        SLOT(removedShape(const QObject*)));
    m_session = new ShotSession(
        { m_bound.viewer, m_bound.viewer2, m_bound.plate, m_bound.plate2, m_measure->model() },
        m_annotations.path(), m_window);
    IImageFile* file = m_bound.shotStore->files().value(0);
    QVERIFY(file && file->load());
    m_session->open(file);
    QCOMPARE(m_measure->model()->rowCount(), 3);
}

void tst_MeasureController::cleanup()
{
    // Nothing kept: each case starts from the three kept shapes.
    m_measure->model()->clear();
    m_bound.viewer->setImageFile(nullptr);
    delete m_window;
}

void tst_MeasureController::rowsFollowTheViewerBothWays()
{
    SelModel* model = m_measure->model();
    IImageViewer* viewer = m_bound.viewer;
    QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("S2"));
    // Brought back, no row is current yet.
    QVERIFY(!m_table->currentIndex().isValid());

    // A row made current (a click, the arrow keys) selects its shape in the viewer, and the
    // viewer's choice moves the row.
    m_table->setCurrentIndex(model->index(0, 2));
    QCOMPARE(viewer->currentShape(), model->item(0).shape);
    viewer->selectShape(model->item(1).shape);
    m_measure->selectedShape(model->item(1).shape);
    QCOMPARE(m_table->currentIndex().row(), 1);

    // Rows reset by a new reference keep the viewer's shape current.
    QMenu menu;
    m_measure->addReferenceEntry(&menu, model->item(0).shape);
    menu.findChild<QAction*>(QStringLiteral("actReference"))->trigger();
    QCOMPARE(m_table->currentIndex().row(), 1);
    QCOMPARE(viewer->currentShape(), model->item(1).shape);

    // Removed in the viewer, the row goes and no other shape is picked in its place; the others
    // keep their names.
    viewer->removeSelectedShape();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(viewer->currentShape(), nullptr);
    QVERIFY(!m_table->currentIndex().isValid());
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("S1"));
    QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("S3"));
    QCOMPARE(model->reference(), model->item(0).shape);

    // A click beside every shape deselects both.
    m_table->setCurrentIndex(model->index(1, 0));
    viewer->selectShape(nullptr);
    m_measure->selectedShape(nullptr);
    QVERIFY(!m_table->currentIndex().isValid());
}

void tst_MeasureController::toolsActOnTheViewer()
{
    const MeasureController::Tools& tools = m_measure->tools();
    QVERIFY(tools.dot->isChecked());
    QVERIFY(tools.shapes->isExclusive());
    QCOMPARE(tools.circle->property(MeasureController::toolNumberProperty).toInt(), 4);

    m_bound.viewer->selectShape(m_measure->model()->item(0).shape);
    m_measure->useTool(tools.eraser, false);
    QCOMPARE(m_bound.viewer->shapes().size(), 2);
    QCOMPARE(m_measure->model()->rowCount(), 2);

    m_measure->useTool(tools.removeAll, false);
    QVERIFY(m_bound.viewer->shapes().isEmpty());
    QCOMPARE(m_measure->model()->rowCount(), 0);

    m_measure->applyShapeColor(Qt::green);
    QCOMPARE(m_measure->shapeColor(), QColor(Qt::green));
}

void tst_MeasureController::referenceIsChosenFromTheRowMenu()
{
    SelModel* model = m_measure->model();
    // A right-click on a row makes its shape the viewer's selected one.
    const QObject* shape = m_measure->pointAtRow(model->index(1, 0));
    QCOMPARE(shape, model->item(1).shape);
    QCOMPARE(m_bound.viewer->currentShape(), shape);
    QCOMPARE(m_measure->pointAtRow(QModelIndex()), nullptr);

    for (const QObject* expected : { shape, static_cast<const QObject*>(nullptr) }) {
        QMenu menu;
        m_measure->addReferenceEntry(&menu, shape);
        QAction* entry = menu.findChild<QAction*>(QStringLiteral("actReference"));
        QVERIFY(entry);
        QCOMPARE(entry->text(),
            expected ? QStringLiteral("Set as reference") : QStringLiteral("Clear reference"));
        entry->trigger();
        QCOMPARE(model->reference(), expected);
    }
}

void tst_MeasureController::copyGivesTheSelectedRowsOrAll()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto copied = [&] {
        m_measure->copyMeasurementsAction()->trigger();
        return clipboard->text().split('\n', Qt::SkipEmptyParts);
    };
    // The header names the unit of every temperature column.
    const QString header = QStringLiteral("Name\tType\tHigh (\u2103)\tLow (\u2103)\tAvg (\u2103)");
    m_table->clearSelection();
    QStringList lines = copied();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), header);

    // One highlighted row is the viewer's shape, not a choice: the whole table still goes.
    m_table->selectRow(1);
    QCOMPARE(copied().size(), 4);
    m_table->selectionModel()->select(
        m_measure->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    lines = copied();
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith(QStringLiteral("S2\t")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("S3\t")));

    // The information table: label and value of each row shown.
    for (int row = 0; row < 3; ++row) {
        m_info->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Label %1:").arg(row)));
        m_info->setItem(row, 1, new QTableWidgetItem(QStringLiteral("value %1").arg(row)));
    }
    m_info->setRowHidden(1, true);
    m_measure->copyInfoAction()->trigger();
    const QString info = clipboard->text();
    QVERIFY(info.contains(QStringLiteral("value 0")));
    QVERIFY(!info.contains(QStringLiteral("value 1")));
    QVERIFY(info.contains(QStringLiteral("value 2")));
}

void tst_MeasureController::manyKeptShapesAreMeasuredOnce()
{
    // Two thousand kept shapes: the table is laid out for them once, not once per shape, and
    // its rows are never all made anew for one shape's values.
    ShotAnnotations kept;
    for (int i = 0; i < 2000; ++i) {
        kept.shapes.append({ ShapeKind::Dot, QPoint(i % 320, i / 320), QPoint(), 0,
            QStringLiteral("S%1").arg(i + 1) });
    }
    kept.nameCounter = 2000;
    IImageFile* file = m_bound.shotStore->files().value(0);
    const QString key = AnnotationStore::keyOf(file->data()->fileBytes);
    const ShotAnnotations original = AnnotationStore(m_annotations.path()).load(key).annotations;
    QVERIFY(AnnotationStore(m_annotations.path()).save(key, kept, "IR_0.bmp", nullptr));
    m_session->close();
    QCoreApplication::processEvents();
    const int fitsBefore = m_measure->columnFits();
    QSignalSpy resets(m_measure->model(), &QAbstractItemModel::modelReset);

    m_session->open(file);
    QCOMPARE(m_measure->model()->rowCount(), 2000);
    QTRY_COMPARE(m_measure->columnFits(), fitsBefore + 1);
    QVERIFY(!m_table->currentIndex().isValid());
    QVERIFY2(resets.size() <= 2, qPrintable(QString::number(resets.size())));
    m_session->close();
    QVERIFY(AnnotationStore(m_annotations.path()).save(key, original, "IR_0.bmp", nullptr));
}

QTEST_MAIN(tst_MeasureController)
#include "tst_measurecontroller.moc"
