// The baseline of bench_startup: the plainest Qt Widgets program with a main window, shown
// maximized as Kelvo shows itself.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Kelvo");
    window.showMaximized();
    return app.exec();
}
