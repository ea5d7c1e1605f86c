// kelvo-screenshot CARD OUTDIR [WIDTHxHEIGHT]
// Builds the real window with the plug-ins of Lib next to this program, opens CARD as a drive
// is opened and writes photos.png, table.png, viewer.png, report.png and analysis.png into OUTDIR. Run it on
// a real X server (scripts/screenshot runs it under xvfb-run).

#include "screenshottour.h"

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
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QSize size = defaultSize;
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !parseSize(args.at(2), &size))) {
        std::fprintf(stderr, "usage: kelvo-screenshot CARD OUTDIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    // The pictures show the English window with English numbers, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    ScreenshotTour tour(args.at(0), args.at(1), size);
    if (!tour.run()) {
        std::fprintf(stderr, "kelvo-screenshot: %s\n", qPrintable(tour.error()));
        return 1;
    }
    std::printf(
        "kelvo-screenshot: wrote photos.png, table.png, viewer.png, report.png and analysis.png into %s\n",
        qPrintable(args.at(1)));
    return 0;
}
