// mkshot: writes the demo card of synthetic shots, or the decoder's fuzz seeds.
//   mkshot OUTDIR
//   mkshot --fuzz-seeds OUTDIR

#include "democard.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool seeds = args.size() == 2 && args.first() == QLatin1String("--fuzz-seeds");
    if (!(args.size() == 1 && !args.first().startsWith(QLatin1Char('-'))) && !seeds) {
        std::fprintf(stderr, "usage: mkshot OUTDIR\n       mkshot --fuzz-seeds OUTDIR\n");
        return 2;
    }
    const QString folder = args.last();
    QString error;
    const bool ok
        = seeds ? DemoCard::writeFuzzSeeds(folder, &error) : DemoCard::write(folder, &error);
    if (!ok) {
        std::fprintf(stderr, "mkshot: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("mkshot: wrote %s into %s\n", seeds ? "the fuzz seeds" : "the demo card",
        qPrintable(folder));
    return 0;
}
