#include "missingplugins.h"
#include "programtexts.h"
#include "shutdownsignals.h"
#include "startarguments.h"
#include "toolbariconstyle.h"
#include "translations.h"
#include "widget.h"

#include <QApplication>

#include <cstdio>

namespace {
// Help and version go to standard output.
int answer(const StartArguments& arguments)
{
    if (arguments.help) {
        std::fputs(qPrintable(StartArguments::usage()), stdout);
    } else {
        std::printf("%s %s\n", qPrintable(ProgramTexts::applicationName),
            qPrintable(ProgramTexts::version));
    }
    return 0;
}
}

int main(int argc, char* argv[])
{
    // Help and version answer on a terminal without a display, where a QApplication aborts:
    // looked for in the raw arguments, before Qt takes its own options (-style fusion) out.
    const StartArguments early = StartArguments::parse(StartArguments::decoded(argc, argv, 1));
    if (early.help || early.version) {
        QCoreApplication app(argc, argv);
        Translations translations;
        translations.install(readLanguage());
        return answer(early);
    }

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Qt sees the options before "--" only; what follows are paths, "-style=x" among them.
    const int qtCount = StartArguments::qtArgumentCount(argc, argv);
    int qtArgc = qtCount;
    QApplication app(qtArgc, argv);
    // The style chosen (by -style, or the desktop's), reading its tool bar pictures cheaply.
    QApplication::setStyle(new ToolBarIconStyle(QApplication::style()->objectName()));
    // kill, a logout or Ctrl+C close the window the normal way, so the settings are written.
    ShutdownSignals shutdownSignals;
    // A signal ends the program within a second, whatever state it is in.
    shutdownSignals.setDeadline(900);

    // Declared before the window, so the window goes first and the translators after it.
    Translations translations;
    translations.install(readLanguage());

    // Kelvo [PATH]: Qt has taken its own options out already.
    const StartArguments arguments = StartArguments::parse(
        app.arguments().mid(1) + StartArguments::decoded(argc, argv, qtCount));
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "Kelvo: %s\n%s", qPrintable(arguments.error),
            qPrintable(StartArguments::usage()));
        return 2;
    }
    if (arguments.help || arguments.version)
        return answer(arguments);

    Widget window;
    if (!window.isBound()) {
        // A broken installation says what is missing, on standard error and in one box.
        MissingPlugins::report(window.missingPlugins(), stderr);
        return MissingPlugins::exitCode;
    }
    window.show();
    window.openAtStart(arguments.paths);
    return app.exec();
}
