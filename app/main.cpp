#include "missingplugins.h"
#include "shutdownsignals.h"
#include "translations.h"
#include "widget.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // kill, a logout or Ctrl+C close the window the normal way, so the settings are written.
    ShutdownSignals shutdownSignals;

    // Declared before the window, so the window goes first and the translators after it.
    Translations translations;
    translations.install(readLanguage());

    Widget window;
    if (!window.isBound()) {
        // A broken installation says what is missing, on standard error and in one box.
        MissingPlugins::report(window.missingPlugins(), stderr);
        return MissingPlugins::exitCode;
    }
    window.show();
    return app.exec();
}
