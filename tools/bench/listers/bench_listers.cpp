// How long the two listers take to show a card of 10,000 shots: setCollection into both, the
// layout that follows included, next to filling one list with 10,000 plain items.

#include "detailtable.h"
#include "shotwriter.h"
#include "thumbnaillist.h"

#include "ishotstore.h"
#include "pluginlibrary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {
constexpr int fileCount = 10000;
constexpr int rounds = 7;

// The median time of a refill, in milliseconds; each round replaces the previous round's fill,
// as opening one card after another does.
double medianMs(const std::function<void()>& fill)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        fill();
        // The layout and first paint of the shown widgets belong to the pause the user sees.
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// 10,000 names of one written shot: the listers read only the files' information, so hard links
// give a full card without writing 2 GB.
bool writeCard(const QString& folder)
{
    const QString first = folder + "/IR_00000.bmp";
    const ShotSpec spec
        = ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8(x ^ y); });
    if (!ShotWriter::write(first, spec))
        return false;
    const QByteArray target = QFile::encodeName(first);
    for (int i = 1; i < fileCount; ++i) {
        const QByteArray name
            = QFile::encodeName(folder + QString("/IR_%1.bmp").arg(i, 5, 10, QChar('0')));
        if (::link(target.constData(), name.constData()) != 0)
            return false;
    }
    return true;
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid() || !writeCard(dir.path())) {
        std::fprintf(stderr, "cannot write the card\n");
        return 1;
    }
    QString error;
    auto* store = kelvo::loadPluginInterface<IShotStore>(QStringLiteral("shotstore"), &error);
    if (!store || !store->setFolder(dir.path(), true) || store->files().size() != fileCount) {
        std::fprintf(stderr, "cannot open the card: %s\n", qPrintable(error));
        return 1;
    }

    // Both listers in a window, as the program shows them.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* list = new ThumbnailList;
    auto* table = new DetailTable;
    layout->addWidget(list);
    layout->addWidget(table);
    window.resize(1600, 900);
    window.show();

    QListWidget plain;
    plain.resize(800, 900);
    plain.show();
    QStringList names;
    for (IImageFile* file : store->files())
        names << file->fileInfo().fileName();

    QCoreApplication::processEvents();
    const double baseline = medianMs([&] {
        plain.clear();
        for (const QString& name : qAsConst(names))
            new QListWidgetItem(name, &plain);
    });
    const double listers = medianMs([&] {
        list->setCollection(store);
        table->setCollection(store);
    });

    std::printf("bench\tsetCollection of %d files into both listers\t%.1f\t%.1f\tms\t"
                "<= 3x baseline\n",
        fileCount, listers, baseline);
    return 0;
}
