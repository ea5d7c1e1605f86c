// Opening a shot with 10,000 kept shapes, as the window does: the real viewer and plate, the
// session bringing the shapes back and the measurement table showing them, until the table's
// columns are measured and the events are done. Baseline: a plain QTableView over a
// QStandardItemModel filled with the same number of rows of six texts in one go, its columns
// measured once, the plainest way to show that many rows.

#include "measurecontroller.h"
#include "pluginbinder.h"
#include "selmodel.h"
#include "shotsession.h"
#include "shotwriter.h"

#include "iimagefile.h"
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int shapeCount = 10000;
constexpr int rounds = 3;

// Builds a new window, controller and session for each call, but on the same bound plug-ins, which
// outlive them. Only opening the shot and handling its events is timed.
double restoreMs(const BoundPlugins& bound, IImageFile* file, const QString& store)
{
    QWidget window;
    MeasureController measure(bound.viewer, &window);
    auto* table = new QTableView(&window);
    measure.setTables(table, new QTableWidget(3, 2, &window));
    // Connected by name, as the viewer's signals are reached through its plain QObject. It must be
    // in place before the session opens the shot, or shape updates sent during the restore would
    // miss the controller.
    QObject::connect(bound.viewer->object(), SIGNAL(shapeParamUpdate(QObject*, SelParam*)),
        &measure, SLOT(shapeParamUpdate(QObject*, SelParam*)));
    ShotSession session(
        { bound.viewer, bound.viewer2, bound.plate, bound.plate2, measure.model() }, store);
    window.resize(800, 600);
    window.show();
    // Deals with the events from showing the empty window before the clock starts.
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    session.open(file);
    // Work put off to the event loop belongs to the restore, so it is run before the clock is
    // read.
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (measure.model()->rowCount() != shapeCount)
        std::fprintf(stderr, "restored %d rows\n", measure.model()->rowCount());
    measure.model()->clear();
    // The viewer is shared by all rounds, so it lets go of the file here and the next round starts
    // by opening it anew.
    bound.viewer->setImageFile(nullptr);
    return ms;
}

// The time covers filling the model as well as showing it, since the restore also has to create
// its rows.
double plainTableMs()
{
    QElapsedTimer timer;
    timer.start();
    QStandardItemModel model(shapeCount, 6);
    for (int row = 0; row < shapeCount; ++row) {
        const QString texts[6] = { QStringLiteral("S%1").arg(row + 1), QStringLiteral("Rectangle"),
            QStringLiteral("36.5"), QStringLiteral("21.2"), QStringLiteral("28.9"),
            QStringLiteral("1.4") };
        for (int column = 0; column < 6; ++column)
            model.setItem(row, column, new QStandardItem(texts[column]));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    view.resizeColumnsToContents();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString shot = dir.filePath("card/IR_0001.bmp");
    ShotWriter::write(
        shot, ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x + y); }));
    ShotAnnotations kept;
    for (int i = 0; i < shapeCount; ++i) {
        // The corners stay inside the picture: at most 299 + 19 = 318 across and 219 + 19 = 238
        // down. Positions repeat after 3300 shapes, but the names run on from S1 to S10000.
        kept.shapes.append({ ShapeKind::Rectangle, QPoint(i % 300, i % 220),
            QPoint(i % 300 + 19, i % 220 + 19), 0, QStringLiteral("S%1").arg(i + 1) });
    }
    kept.nameCounter = shapeCount;
    const QString store = dir.filePath("store");
    QString error;
    // The record is filed under a key taken from the shot, so the shot is written first.
    if (!AnnotationStore(store).save(
            AnnotationStore::keyOfFile(shot), kept, "IR_0001.bmp", &error)) {
        std::fprintf(stderr, "bench_restore: %s\n", qPrintable(error));
        return 1;
    }

    PluginBinder binder;
    const BoundPlugins bound = binder.bind(PluginBinder::defaultFolder());
    // The order matters: the shot store is used only once the binding is known to be complete.
    if (!bound.isComplete() || !bound.shotStore->setFolder(dir.filePath("card"), true)) {
        std::fprintf(stderr, "bench_restore: the plug-ins or the shot are missing\n");
        return 1;
    }
    // value(0) gives null for an empty list, where at(0) would be out of range.
    IImageFile* file = bound.shotStore->files().value(0);
    if (!file || !file->load())
        return 1;

    // Starts above any real time, so the first round always replaces it; the fastest of the three
    // rounds is reported.
    double best[2] = { 1e300, 1e300 };
    for (int round = 0; round < rounds; ++round) {
        best[0] = std::min(best[0], restoreMs(bound, file, store));
        best[1] = std::min(best[1], plainTableMs());
    }
    std::printf("bench\trestore 10,000 kept shapes\t%.1f\t%.1f\tms\t< 1000 ms\n", best[0], best[1]);
    return 0;
}
