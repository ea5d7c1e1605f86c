// viewshot [OUTPUT_PREFIX]
// Writes a made-up shot, opens it in viewer.so and plate.so from Lib next to this program,
// draws a dot, a line, a rectangle and a circle with the mouse, names them S1..S4 as the
// program does, narrows the display range a little and saves OUTPUT_PREFIX-window.png (the
// frames as the user sees them) and OUTPUT_PREFIX-report.png (the viewer's viewPixmap()).
#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"
#include "pluginlibrary.h"
#include "shotwriter.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <cmath>

// Plays the program's window: passes the plate's range on to the viewer, names new shapes
// S1, S2... and keeps every shape's statistics for the printout.
class Host : public QObject
{
    Q_OBJECT
public:
    explicit Host(IImageViewer* viewer)
        : m_viewer(viewer)
    {
    }

    QHash<QObject*, SelParam*> params;

public slots:
    void setRange(int minV, int maxV) { m_viewer->setRange(minV, maxV); }
    void shapeParamUpdate(QObject* shape, SelParam* param)
    {
        if (!params.contains(shape))
            qobject_cast<IMeasurementShape*>(shape)->setName(QString("S%1").arg(params.size() + 1));
        params.insert(shape, param);
    }

private:
    IImageViewer* m_viewer;
};

namespace {
template <class Interface>
Interface* loadPart(const QString& name)
{
    QString error;
    auto* part = kelvo::loadPluginInterface<Interface>(name, &error);
    if (!part)
        QTextStream(stderr) << error << "\n";
    return part;
}

// A cool room with a warm mug, a hot spot on it and a radiator on the wall.
quint8 scene(int x, int y)
{
    double t = 40 + 0.12 * y + 6 * std::sin(x / 23.0);
    const double mug = std::hypot((x - 190) / 48.0, (y - 150) / 60.0);
    if (mug < 1.0)
        t = 170 - 40 * mug * mug;
    const double steam = std::hypot(x - 200.0, y - 112.0);
    t += 80 * std::exp(-steam * steam / 300.0);
    if (x > 30 && x < 110 && y > 30 && y < 90)
        t = std::max(t, 120 + 20 * std::sin(x / 4.0));
    return quint8(std::clamp(int(t), 0, 255));
}

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Drags from one picture pixel to another in a viewer frame whose picture fills it.
void dragPixels(QWidget* w, double scale, QPoint origin, QPoint from, QPoint to)
{
    const auto at = [&](QPoint p) {
        return origin + QPoint(int((p.x() + 0.5) * scale), int((p.y() + 0.5) * scale));
    };
    mouse(w, QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    mouse(w, QEvent::MouseMove, at(to), Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, at(to), Qt::NoButton);
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("viewshot");

    auto* store = loadPart<IShotStore>("shotstore");
    auto* viewer = loadPart<IImageViewer>("viewer");
    auto* plate = loadPart<IImagePlate>("plate");
    if (!store || !viewer || !plate)
        return 1;

    QTemporaryDir dir;
    ShotSpec spec = ShotWriter::makeSpec(320, 240, scene);
    spec.highTemp = 652; // 65.2 degrees at level 255
    spec.lowTemp = 184; // 18.4 degrees at level 0
    if (!ShotWriter::write(dir.filePath("IR_0042.bmp"), spec) || !store->setFolder(dir.path(), true)
        || !store->file(0) || !store->file(0)->load()) {
        QTextStream(stderr) << "cannot make the shot\n";
        return 1;
    }
    IImageFile* file = store->file(0);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* viewerFrame = qobject_cast<QFrame*>(viewer->object());
    auto* plateFrame = qobject_cast<QFrame*>(plate->object());
    plateFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    plateFrame->setFixedWidth(125);
    layout->addWidget(viewerFrame, 1);
    layout->addWidget(plateFrame);
    window.resize(900, 540);
    window.show();

    Host host(viewer);
    QObject::connect(
        plate->object(), SIGNAL(rangeChanged(int, int)), &host, SLOT(setRange(int, int)));
    QObject::connect(viewer->object(), SIGNAL(shapeParamUpdate(QObject*, SelParam*)), &host,
        SLOT(shapeParamUpdate(QObject*, SelParam*)));
    viewer->setImageFile(file);
    plate->setImageFile(file);
    QApplication::processEvents();

    const QRect area = viewerFrame->contentsRect();
    const double scale = std::min(area.width() / 320.0, area.height() / 240.0);
    const QPoint origin = area.topLeft()
        + QPoint((area.width() - int(std::lround(320 * scale))) / 2,
            (area.height() - int(std::lround(240 * scale))) / 2);
    const struct
    {
        int tool;
        QPoint from, to;
    } shapes[] = {
        { 1, { 200, 112 }, { 200, 112 } },
        { 2, { 20, 200 }, { 150, 150 } },
        { 3, { 30, 30 }, { 110, 90 } },
        { 4, { 190, 160 }, { 190, 195 } },
    };
    for (const auto& s : shapes) {
        viewer->setTool(s.tool);
        dragPixels(viewerFrame, scale, origin, s.from, s.to);
    }
    viewer->selectShape(viewer->shapes().at(2));

    // Narrow the range from the plate: its top handle down, its bottom handle up a little.
    const QRect plateArea = plateFrame->contentsRect();
    const int margin = plateFrame->fontMetrics().height() / 2 + 4;
    const int barX = plateArea.left() + 14;
    const int barHeight = plateArea.height() - 2 * margin;
    const QPoint top(barX, plateArea.top() + margin);
    const QPoint bottom(barX, plateArea.top() + margin + barHeight - 1);
    mouse(plateFrame, QEvent::MouseButtonPress, top, Qt::LeftButton);
    mouse(plateFrame, QEvent::MouseMove, top + QPoint(0, barHeight / 12), Qt::LeftButton);
    mouse(plateFrame, QEvent::MouseButtonRelease, top + QPoint(0, barHeight / 12), Qt::NoButton);
    mouse(plateFrame, QEvent::MouseButtonPress, bottom, Qt::LeftButton);
    mouse(plateFrame, QEvent::MouseMove, bottom - QPoint(0, barHeight / 8), Qt::LeftButton);
    mouse(plateFrame, QEvent::MouseButtonRelease, bottom - QPoint(0, barHeight / 8), Qt::NoButton);
    QApplication::processEvents();

    const bool ok = window.grab().save(prefix + "-window.png")
        && viewer->viewPixmap().save(prefix + "-report.png");
    QTextStream(stdout) << (ok ? "saved " : "could not save ") << prefix << "-window.png and "
                        << prefix << "-report.png\n";
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    for (QObject* shape : viewer->shapes()) {
        const SelParam* p = host.params.value(shape);
        out << qobject_cast<IMeasurementShape*>(shape)->record().name << " "
            << shape->metaObject()->className() << ": low " << p->low << ", high " << p->high
            << ", average " << p->average << " " << file->data()->unitText << " over "
            << p->pixelCount << " pixels\n";
    }
    viewer->setImageFile(nullptr);
    return ok ? 0 : 1;
}

#include "main.moc"
