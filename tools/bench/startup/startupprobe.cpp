// A generic Qt plug-in for start-up measurements. Loaded into any Qt program with
// "-plugin startupprobe", it waits for the first paint of a top-level window, prints the
// nanoseconds since KELVO_PROBE_LAUNCH_NS (CLOCK_MONOTONIC when the program was launched) on
// standard output and quits the program's event loop.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {
qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A top-level window has drawn its first frame once its backing store is flushed
        // after an expose; the first UpdateRequest or Expose handled by a visible window.
        if (!m_done
            && (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isVisible() && window->isTopLevel()) {
                m_done = true;
                // After the window has handled this event, i.e. drawn itself.
                QTimer::singleShot(0, qApp, [] {
                    const qint64 launched = qgetenv("KELVO_PROBE_LAUNCH_NS").toLongLong();
                    std::printf("%lld\n", static_cast<long long>(monotonicNs() - launched));
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
        }
        return false;
    }

private:
    bool m_done = false;
};

class StartupProbe : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "startupprobe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.toLower() != "startupprobe")
            return nullptr;
        // Qt deletes the object when the application goes: no parent.
        auto* probe = new FirstPaint;
        qApp->installEventFilter(probe);
        return probe;
    }
};
}

#include "startupprobe.moc"
