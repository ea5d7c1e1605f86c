// kelvo-screenshot [--german] CARD OUTDIR [WIDTHxHEIGHT]
// Builds the real window with the plug-ins of Lib next to this program, opens CARD as a drive
// is opened and writes photos.png, table.png, viewer.png, report.png and analysis.png into
// OUTDIR. Run it on a real X server (scripts/screenshot runs it under xvfb-run); QT_SCALE_FACTOR=2
// photographs the window at twice the scale, as Kelvo shows it on a high-density screen.

#include "screenshottour.h"
#include "translations.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cstdio>

namespace {
constexpr QSize defaultSize(1440, 900);

bool parseSize(const QString& text, QSize* size)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$")).match(text);
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}
}

int main(int argc, char* argv[])
{
    // As Kelvo starts, so the pictures at twice the scale show what a user sees.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool german = args.removeAll(QStringLiteral("--german")) > 0;
    QSize size = defaultSize;
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !parseSize(args.at(2), &size))) {
        std::fprintf(stderr, "usage: kelvo-screenshot [--german] CARD OUTDIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    // The pictures show the English window with English numbers, whatever the machine's
    // locale, or the German window as a German user sees it.
    Translations translations;
    if (german) {
        if (!translations.install(QStringLiteral("GER")) || !translations.programLoaded()) {
            std::fprintf(stderr, "kelvo-screenshot: the German texts (%s) were not found\n",
                qPrintable(Translations::programFile()));
            return 1;
        }
    } else {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    ScreenshotTour tour(args.at(0), args.at(1), size);
    if (!tour.run()) {
        std::fprintf(stderr, "kelvo-screenshot: %s\n", qPrintable(tour.error()));
        return 1;
    }
    std::printf("kelvo-screenshot: wrote photos.png, table.png, viewer.png, report.png and "
                "analysis.png into %s\n",
        qPrintable(args.at(1)));
    return 0;
}
