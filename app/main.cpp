#include "translations.h"
#include "widget.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    // Declared before the window, so the window goes first and the translators after it.
    Translations translations;
    translations.install(readLanguage());

    Widget window;
    window.show();
    return app.exec();
}
