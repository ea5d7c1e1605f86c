// mkshot: writes the demo card of synthetic shots, a card of any size, or the decoder's fuzz
// seeds.
//   mkshot OUTDIR
//   mkshot --card OUTDIR --count N
//   mkshot --fuzz-seeds OUTDIR

#include "democard.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The program's own name is dropped, so the argument counts below cover only what the user
    // typed.
    const QStringList args = app.arguments().mid(1);
    const bool seeds = args.size() == 2 && args.first() == QLatin1String("--fuzz-seeds");
    // A lone argument that starts with a dash is not taken as a folder, so "mkshot --fuzz-seeds"
    // without OUTDIR prints the usage instead of creating a folder of that name.
    const bool demo = args.size() == 1 && !args.first().startsWith(QLatin1Char('-'));
    bool countOk = false;
    // toInt runs only when both option words match, so countOk stays false for every other form;
    // text that is no int also leaves it false.
    const int count = args.size() == 4 && args.at(0) == QLatin1String("--card")
            && args.at(2) == QLatin1String("--count")
        ? args.at(3).toInt(&countOk)
        : 0;
    const bool card = countOk && count > 0;
    if (!demo && !seeds && !card) {
        std::fprintf(stderr,
            "usage: mkshot OUTDIR\n       mkshot --card OUTDIR --count N\n"
            "       mkshot --fuzz-seeds OUTDIR\n");
        return 2;
    }
    // In the card form the last argument is the count, so the folder is taken by position.
    const QString folder = card ? args.at(1) : args.last();
    QString error;
    const bool ok = seeds ? DemoCard::writeFuzzSeeds(folder, &error)
        : card            ? DemoCard::writeCard(folder, count, &error)
                          : DemoCard::write(folder, &error);
    if (!ok) {
        std::fprintf(stderr, "mkshot: %s\n", qPrintable(error));
        // Exit code 1 means that writing failed; 2 is kept for a wrong command line.
        return 1;
    }
    const QString what = seeds ? QStringLiteral("the fuzz seeds")
        : card                 ? QStringLiteral("a card of %1 shots").arg(count)
                               : QStringLiteral("the demo card");
    std::printf("mkshot: wrote %s into %s\n", qPrintable(what), qPrintable(folder));
    return 0;
}
