// kelvo-dragsource PATH: a small window that drags PATH (as a file URL) away as soon as the
// mouse is pressed on it, the way a file manager does (a move unless the target asks for a copy);
// it prints how the drop was taken (copied, moved, linked or ignored) and ends a few seconds later:
// the target reads the dropped data from it after the drop. It lets realwindow.sh drop a folder on
// Kelvo's real window through the window system's own drag and drop, driven with xdotool.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {
class DragSource : public QWidget
{
public:
    explicit DragSource(const QString& path)
        : m_path(path)
    {
        setWindowTitle(QStringLiteral("Kelvo drag source"));
        resize(200, 150);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(m_path) });
        drag->setMimeData(data);
        const Qt::DropAction done
            = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        const char* how = done == Qt::CopyAction ? "copied"
            : done == Qt::MoveAction             ? "moved"
            : done == Qt::LinkAction             ? "linked"
                                                 : "ignored";
        std::printf("%s\n", how);
        std::fflush(stdout);
        QTimer::singleShot(2000, qApp, &QApplication::quit);
    }

private:
    const QString m_path;
};
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: kelvo-dragsource PATH\n");
        return 2;
    }
    DragSource source(app.arguments().at(1));
    source.show();
    return app.exec();
}
