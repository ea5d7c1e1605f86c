#pragma once

// The window with the real companion plug-ins, driven as a user drives it: fresh copies of the
// plug-ins per window, shots written at run time, and the mouse on the viewer.

#include "pluginbinder.h"
#include "privatedatahome.h"
#include "shotwriter.h"
#include "widget.h"

#include "iimageplate.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QPluginLoader>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace RealPlugins {

// A folder of its own with fresh copies of the companion plug-ins the build puts into bin/Lib.
// A library is loaded once per path and its instance gives its widgets to the window that binds
// it, so every window needs copies no earlier window has used.
class RealLib
{
public:
    RealLib()
    {
        const QDir source(PluginBinder::defaultFolder());
        const QStringList files = source.entryList({ QStringLiteral("*.so") }, QDir::Files);
        m_ok = m_dir.isValid() && QDir().mkpath(libFolder()) && files.size() >= 7;
        for (const QString& file : files)
            m_ok = m_ok && QFile::copy(source.filePath(file), libFolder() + '/' + file);
    }
    bool isValid() const { return m_ok; }
    QString root() const { return m_dir.path(); }
    QString libFolder() const { return m_dir.path() + QStringLiteral("/Lib"); }
    QString optionsPath() const { return m_dir.path() + QStringLiteral("/options.xml"); }

    // The interface iid of the instance the window bound from fileName (a library is loaded once
    // per path, so this is the very instance).
    template <class T> T* part(const QString& fileName, const char* iid) const
    {
        QObject* root = QPluginLoader(libFolder() + '/' + fileName).instance();
        return root ? static_cast<T*>(root->qt_metacast(iid)) : nullptr;
    }
    IImageViewer* viewer() const
    {
        return part<IImageViewer>(QStringLiteral("viewer.so"), IImageViewer_iid);
    }
    IImageViewer2* viewer2() const
    {
        return part<IImageViewer2>(QStringLiteral("viewer.so"), IImageViewer2_iid);
    }
    IImagePlate2* plate2() const
    {
        return part<IImagePlate2>(QStringLiteral("plate.so"), IImagePlate2_iid);
    }
    IShotStore* shotStore() const
    {
        return part<IShotStore>(QStringLiteral("shotstore.so"), IShotStore_iid);
    }

    std::unique_ptr<Widget> makeWindow() const
    {
        return std::make_unique<Widget>(libFolder(), optionsPath());
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// A window bound to fresh copies of the plug-ins, with the widgets the window tests look at.
struct WindowSession
{
    enum class Shown { Not, Exposed, Active };

    std::unique_ptr<RealLib> lib = std::make_unique<RealLib>();
    std::unique_ptr<Widget> window;
    QListWidget* list = nullptr;
    QTableWidget* table = nullptr;
    QFrame* viewer = nullptr;

    // Binds the window (its options copied from optionsSource when given) and shows it as
    // asked; false when any step fails.
    bool start(Shown shown = Shown::Exposed, const QString& optionsSource = QString())
    {
        if (!lib->isValid())
            return false;
        if (!optionsSource.isEmpty() && !QFile::copy(optionsSource, lib->optionsPath()))
            return false;
        window = lib->makeWindow();
        if (!window->isBound())
            return false;
        if (shown != Shown::Not)
            window->show();
        if (shown == Shown::Exposed && !QTest::qWaitForWindowExposed(window.get()))
            return false;
        if (shown == Shown::Active) {
            QApplication::setActiveWindow(window.get());
            if (!QTest::qWaitForWindowActive(window.get()))
                return false;
        }
        // The Viewer tab as the user finds it, made just after the first paint.
        window->viewerPage();
        list = window->findChild<QListWidget*>(QStringLiteral("Lister"));
        table = window->findChild<QTableWidget*>(QStringLiteral("Lister2"));
        viewer = qobject_cast<QFrame*>(lib->viewer()->object());
        return list && table && viewer;
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
};

// A shot whose left half has level 0 (20.0 ℃) and right half level 255 (35.0 ℃).
inline ShotSpec halvesSpec()
{
    return ShotWriter::makeSpec(320, 240, [](int x, int) { return quint8(x < 160 ? 0 : 255); });
}

// A shot of one level all over; level 17 k stands for 20 + k ℃ with the default calibration.
inline ShotSpec uniformSpec(quint8 level)
{
    return ShotWriter::makeSpec(320, 240, [level](int, int) { return level; });
}

// Writes spec to folder/name with the given modification time.
inline bool writeShot(
    const QString& folder, const QString& name, const ShotSpec& spec, const QDateTime& time)
{
    const QString path = QDir(folder).filePath(name);
    return ShotWriter::write(path, spec) && ShotWriter::setFileTime(path, time);
}

// The view position of the centre of picture pixel (x, y) of a 320 x 240 shot in the viewer:
// the picture is scaled to fit the frame's contents (rounded to whole view pixels), keeping its
// aspect ratio, and centred.
inline QPoint viewerPoint(const QFrame* viewer, int x, int y)
{
    const QRect area = viewer->contentsRect();
    const double scale = qMin(area.width() / 320.0, area.height() / 240.0);
    const int width = int(std::lround(320 * scale));
    const int height = int(std::lround(240 * scale));
    const int left = area.x() + (area.width() - width) / 2;
    const int top = area.y() + (area.height() - height) / 2;
    return QPoint(left + int((x + 0.5) * width / 320), top + int((y + 0.5) * height / 240));
}

// The picture pixel under view position pos: the view pixel's centre, mapped back.
inline QPoint viewerPixel(const QFrame* viewer, QPoint pos)
{
    const QRect area = viewer->contentsRect();
    const double scale = qMin(area.width() / 320.0, area.height() / 240.0);
    const int width = int(std::lround(320 * scale));
    const int height = int(std::lround(240 * scale));
    const int left = area.x() + (area.width() - width) / 2;
    const int top = area.y() + (area.height() - height) / 2;
    return QPoint((2 * (pos.x() - left) + 1) * 320 / (2 * width),
        (2 * (pos.y() - top) + 1) * 240 / (2 * height));
}

// A mouse move to pos without buttons held, sent as the window system sends it.
inline void moveOn(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(
        QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A press at picture pixel from, a move and a release at picture pixel to.
inline void dragOnViewer(QWidget* viewer, QPoint from, QPoint to)
{
    auto* frame = static_cast<QFrame*>(viewer);
    const QPoint start = viewerPoint(frame, from.x(), from.y());
    const QPoint end = viewerPoint(frame, to.x(), to.y());
    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, start);
    moveOn(viewer, (start + end) / 2, Qt::LeftButton);
    moveOn(viewer, end, Qt::LeftButton);
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, end);
}

// Right-clicks an item view's viewport at pos (a press, which selects as a real click does,
// then the context menu event, which travels up the parents like a real one) and answers the
// popup menu that comes up: records its action texts and triggers the action named trigger (or
// closes the menu when there is none). Returns the texts; empty when no menu came up.
inline QStringList rightClick(QWidget* target, QPoint pos, const QString& trigger = QString())
{
    QStringList texts;
    auto answered = std::make_shared<bool>(false);
    std::function<void()> answer;
    answer = [&texts, trigger, answered, &answer]() {
        if (*answered)
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, answer);
            return;
        }
        *answered = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            texts.append(action->text());
            if (action->text() == trigger)
                chosen = action;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    };
    QTimer::singleShot(10, answer);

    if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
        QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, pos);
        target = view->viewport();
    }
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    // A menu runs its own event loop, inside which the answer came; none came: stop asking.
    *answered = true;
    return texts;
}

} // namespace RealPlugins
