// The viewer's two hot paths, each next to a baseline measured in the same run:
//  - statistics of a rectangle over the whole 320 x 240 picture, against summing 76,800 doubles;
//  - one full repaint of the viewer at 1280 x 960 with four shapes, against scaling the picture
//    to that size with QImage::scaled. Measured twice: after a change of the display range
//    (colours and scaled picture made anew) and with the scaled picture kept from before.

#include "imageviewer.h"
#include "pictureanalysis.h"
#include "shapestats.h"
#include "shotwriter.h"

#include "ishotstore.h"
#include "pluginlibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {
constexpr int rounds = 41;

// The time of one call of each, in milliseconds: the best of rounds, the two taking turns so
// that both meet the same load of the machine.
std::pair<double, double> bestMs(
    int repeat, const std::function<void()>& work, const std::function<void()>& baseline)
{
    double best[2] = { 1e300, 1e300 };
    for (int round = 0; round < rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            const std::function<void()>& f = which == 0 ? work : baseline;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < repeat; ++i)
                f();
            best[which] = std::min(best[which], timer.nsecsElapsed() / 1e6 / repeat);
        }
    }
    return { best[0], best[1] };
}

void report(const char* figure, double value, double baseline, const char* unit)
{
    std::printf("bench\t%s\t%.4f\t%.4f\t%s\t<= 2x baseline\n", figure, value, baseline, unit);
}

volatile double sink = 0.0;

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void drawShape(ImageViewer& viewer, int tool, QPoint from, QPoint to)
{
    viewer.setTool(tool);
    mouse(&viewer, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(&viewer, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(&viewer, QEvent::MouseButtonRelease, to, Qt::NoButton);
}
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    QString error;
    auto* store = kelvo::loadPluginInterface<IShotStore>(QStringLiteral("shotstore"), &error);
    const ShotSpec spec = ShotWriter::makeSpec(
        320, 240, [](int x, int y) { return quint8((x * 3 + y * 5) % 256); });
    if (!store || !ShotWriter::write(dir.filePath("IR_0001.bmp"), spec)
        || !store->setFolder(dir.path(), true) || !store->file(0) || !store->file(0)->load()) {
        std::fprintf(stderr, "bench_viewer: no shot through shotstore.so: %s\n",
            qPrintable(error));
        return 1;
    }
    IImageFile* file = store->file(0);
    const QVector<double>& temps = file->data()->tempsC;

    // Statistics of the whole picture as a rectangle, and the plain sum of the same doubles.
    const ShapeGeometry whole = ShapeGeometry::rectangle({ 0, 0 }, { 319, 239 });
    const auto [stats, sum] = bestMs(
        200, [&] { sink = sink + ShapeStats::measure(whole, temps, QSize(320, 240)).average; },
        [&] {
            double total = 0.0;
            for (int i = 0; i < temps.size(); ++i)
                total += temps[i];
            sink = sink + total;
        });
    report("rectangle statistics over 320x240", stats, sum, "ms");

    // The viewer at 1280 x 960 with a shape of every kind, painted into an image as the
    // backing store would be.
    ImageViewer viewer;
    viewer.resize(1280, 960);
    viewer.show();
    QCoreApplication::processEvents();
    viewer.setImageFile(file);
    drawShape(viewer, ImageViewer::DotTool, { 300, 200 }, { 300, 200 });
    drawShape(viewer, ImageViewer::LineTool, { 100, 800 }, { 900, 500 });
    drawShape(viewer, ImageViewer::RectangleTool, { 200, 150 }, { 700, 450 });
    drawShape(viewer, ImageViewer::CircleTool, { 900, 600 }, { 1100, 600 });
    int n = 0;
    for (QObject* shape : viewer.shapes())
        qobject_cast<IMeasurementShape*>(shape)->setName(QString("S%1").arg(++n));
    if (viewer.shapes().size() != 4) {
        std::fprintf(stderr, "bench_viewer: the shapes were not drawn\n");
        return 1;
    }
    QImage canvas(viewer.size(), QImage::Format_RGB32);
    const QImage picture = viewer.picture();
    const auto scale = [&] {
        const QImage big = picture.scaled(1280, 960, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        sink = sink + big.constBits()[0];
    };
    bool flip = false;
    const auto [fresh, scaledForFresh] = bestMs(
        10,
        [&] {
            flip = !flip;
            viewer.setRange(0, flip ? 254 : 255); // new colours: nothing kept from before
            viewer.render(&canvas);
        },
        scale);
    const auto [kept, scaledForKept] = bestMs(
        10, [&] { viewer.render(&canvas); }, scale);
    report("full repaint 1280x960 after a range change", fresh, scaledForFresh, "ms");
    report("full repaint 1280x960, picture kept", kept, scaledForKept, "ms");

    // Zoomed to 8x with an isotherm, against drawing the same scaled part of the picture. The
    // shapes' cost is the rows' above; this one is the picture's.
    viewer.removeAllShapes();
    viewer.setIsotherm(Isotherm::Mode::Above, 30.0, 0.0, QColor(0, 255, 0));
    viewer.zoomTo(8.0);
    const ViewTransform zoomedView = viewer.viewTransform();
    const QImage zoomedPart = zoomedView.scaled(viewer.picture());
    const auto [zoomedRepaint, plainDraw] = bestMs(
        10, [&] { viewer.render(&canvas); },
        [&] {
            QPainter painter(&canvas);
            painter.drawImage(zoomedView.visible().topLeft(), zoomedPart);
        });
    report("repaint 1280x960 at 8x with an isotherm", zoomedRepaint, plainDraw, "ms");

    // Hot and cold spots and the histogram of the whole picture, against one pass that only
    // counts the levels.
    const QByteArray& levels = file->data()->levels;
    const auto [spotsAndHistogram, onePass] = bestMs(
        200,
        [&] {
            const PictureAnalysis::LevelCensus census = PictureAnalysis::census(levels);
            const PictureAnalysis::Spots spots = PictureAnalysis::spots(census, temps, 320);
            const auto bins = PictureAnalysis::histogram(census, temps);
            sink = sink + spots.hottest.temperature + bins.size();
        },
        [&] {
            int counts[256] = {};
            const auto* data = reinterpret_cast<const uchar*>(levels.constData());
            for (int i = 0; i < levels.size(); ++i)
                ++counts[data[i]];
            sink = sink + counts[7];
        });
    report("hot/cold spots and histogram of 320x240", spotsAndHistogram, onePass, "ms");
    viewer.setImageFile(nullptr);
    return 0;
}
