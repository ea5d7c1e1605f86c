/*
 * Checks how PluginBinder picks plug-ins out of a folder, using temporary folders filled with fake
 * libraries, subfolders and text files. The data rows pair a folder's contents with the interface
 * ids that should stay missing, or with the file that should win. A test fills its folder first,
 * then lets a binder go through it, and last compares the bound pointers and the binder's per-file
 * records. File names matter throughout, because their order without regard to case decides which
 * of two offers for one interface is kept.
 */
#include "apptestsupport.h"
#include "pluginbinder.h"

#include "idmm.h"
#include "iimagelister.h"
#include "iimageplate.h"
#include "iimageviewer.h"

#include <QListWidget>
#include <QtTest>

using namespace AppTest;

// One entry of a plug-in folder: a fake plug-in copied under a name, a folder, or a text file.
struct Entry
{
    QString fake; // fake plug-in name; "<dir>" makes a folder, "<text>" a text file
    // Entries are created in list order, but that order has no effect on binding; a row steers the
    // binder through the names alone.
    QString fileName;
};
using Entries = QVector<Entry>;
// addColumn and QFETCH carry values in a QVariant, which needs the type declared here.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(PluginBinder::Outcome)

class tst_PluginBinder : public QObject
{
    Q_OBJECT

private slots:
    void bind_data();
    void bind();
    void lastFileWins_data();
    void lastFileWins();
    void records();
    void defaultFolder();

private:
    static bool populate(const QString& folder, const Entries& entries);
};

// Creates the entries one by one and stops at the first failure, so false can leave a half-filled
// folder; callers wrap it in QVERIFY. An empty list leaves the folder as it was and returns true.
bool tst_PluginBinder::populate(const QString& folder, const Entries& entries)
{
    for (const Entry& entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry.fileName;
        if (entry.fake == QLatin1String("<dir>")) {
            if (!QDir().mkpath(path))
                return false;
        } else if (entry.fake == QLatin1String("<text>")) {
            QFile file(path);
            // write() gives -1 on an error. The file is closed and flushed when it goes out of
            // scope, before the binder looks at the folder.
            if (!file.open(QIODevice::WriteOnly) || file.write("not a library\n") < 0)
                return false;
        } else if (!installFake(entry.fake, folder, entry.fileName)) {
            return false;
        }
    }
    return true;
}

void tst_PluginBinder::bind_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QStringList>("missing");

    const QStringList all = PluginBinder::interfaceIds();
    // Eleven files are enough for the whole list because viewer and plate bring two interfaces
    // each, as records() checks. The names mix digits, capitals and small letters, so the files
    // are not met in the order listed.
    const Entries eleven = {
        { "viewer", "viewer.so" },
        { "dmm", "Z-link.so" },
        { "serialdevice", "serial.so" },
        { "portlookup", "ports.so" },
        { "mydmm", "a-mydmm.so" },
        { "shotstore", "ShotStore.so" },
        { "lister", "lister.so" },
        { "udisk", "udisk.so" },
        { "dirviewer", "0dirs.so" },
        { "plate", "plate.so" },
        { "lister2", "lister2.so" },
    };

    QTest::newRow("one plug-in with all of them")
        << Entries { { "all", "companions.so" } } << QStringList();
    QTest::newRow("eleven plug-ins, one part each") << eleven << QStringList();
    QTest::newRow("upper-case suffix is loaded")
        << Entries { { "all", "companions.SO" } } << QStringList();
    QTest::newRow("a folder named like a library is skipped")
        << Entries { { "<dir>", "x.so" } } << all;
    QTest::newRow("another suffix is skipped") << Entries { { "all", "companions.dll" } } << all;
    QTest::newRow("no plug-ins at all") << Entries {} << all;
    QTest::newRow("every interface but IMyDmm") << Entries { { "no_mydmm", "companions.so" } }
                                                << QStringList { QStringLiteral(IMyDmm_iid) };
    // Joins entries 0 to 3 with 5 to 10, which drops only index 4, the mydmm fake.
    QTest::newRow("the ten others without IMyDmm")
        << Entries(eleven.begin(), eleven.begin() + 4) + Entries(eleven.begin() + 5, eleven.end())
        << QStringList { QStringLiteral(IMyDmm_iid) };
    // The second contracts work on the frames of the first: a later viewer or plate without
    // them leaves them missing, even though an earlier file gave them.
    QTest::newRow("a viewer without its second contract")
        << Entries { { "all", "companions.so" }, { "first_viewer", "z-viewer.so" } }
        << QStringList { QStringLiteral(IImageViewer2_iid) };
    QTest::newRow("a plate without its second contract")
        << Entries { { "all", "companions.so" }, { "first_plate", "z-plate.so" } }
        << QStringList { QStringLiteral(IImagePlate2_iid) };
    // Here companions.so sorts last, so its viewer and plate replace the older ones and bring both
    // second contracts with them.
    QTest::newRow("a complete set after older viewer and plate")
        << Entries { { "first_viewer", "a-viewer.so" }, { "first_plate", "b-plate.so" },
               { "all", "companions.so" } }
        << QStringList();
    // z-lister.so sorts after companions.so, and its unsuitable widget costs the interface the
    // good lister bound before it. IImageLister2 is unaffected, so one id is missing.
    QTest::newRow("a plain QWidget lister after the complete set")
        << Entries { { "all", "companions.so" }, { "plainlister", "z-lister.so" } }
        << QStringList { QStringLiteral(IImageLister_iid) };
    QTest::newRow("a plain QWidget lister before the complete set")
        << Entries { { "plainlister", "a-lister.so" }, { "all", "companions.so" } }
        << QStringList();
    // aaa.so and b.so come before companions.so, so this also shows that a failed load does not
    // end the pass over the folder.
    QTest::newRow("files that are no plug-ins are passed over")
        << Entries { { "notaplugin", "aaa.so" }, { "<text>", "b.so" }, { "all", "companions.so" },
               { "<text>", "readme.txt" } }
        << QStringList();
}

void tst_PluginBinder::bind()
{
    QFETCH(Entries, entries);
    QFETCH(QStringList, missing);

    QTemporaryDir dir;
    QVERIFY(populate(dir.path(), entries));
    PluginBinder binder;
    const BoundPlugins bound = binder.bind(dir.path());

    // The lists are compared with their order, so rows expecting several ids rely on missing()
    // following interfaceIds().
    QCOMPARE(bound.missing(), missing);
    QCOMPARE(bound.isComplete(), missing.isEmpty());
    // Skipped and rejected entries get a record too, so the count equals the row's entries even
    // when nothing was bound.
    QCOMPARE(binder.records().size(), entries.size());
    // The checks below dereference lister and viewer, which is only sound when nothing is missing.
    if (bound.isComplete()) {
        // Every widget interface came with its widget of the right class.
        QVERIFY(bound.viewerFrame && bound.listerWidget && bound.dirViewerWidget && bound.plateFrame
            && bound.lister2Widget && bound.uDiskFilter);
        QCOMPARE(static_cast<QObject*>(bound.listerWidget), bound.lister->object());
        QCOMPARE(static_cast<QObject*>(bound.viewerFrame), bound.viewer->object());
    }
}

void tst_PluginBinder::lastFileWins_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("winner");

    // Name order ignores case: a.so comes before B.so although 'B' sorts before 'a' in ASCII.
    QTest::newRow("a.so and B.so") << "a.so"
                                   << "B.so"
                                   << "B.so";
    QTest::newRow("A.so and b.so") << "A.so"
                                   << "b.so"
                                   << "b.so";
    // Up to the suffix the names differ at '-' (0x2D) against '.' (0x2E), so viewer-0.so comes
    // first and viewer.SO wins.
    QTest::newRow("viewer.SO after viewer-0.so") << "viewer-0.so"
                                                 << "viewer.SO"
                                                 << "viewer.SO";
}

void tst_PluginBinder::lastFileWins()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, winner);

    QTemporaryDir dir;
    // Both files are copies of one fake and offer the same interfaces, so only the address of the
    // bound object can tell which file won.
    QVERIFY(installFake(QStringLiteral("viewer"), dir.path(), first));
    QVERIFY(installFake(QStringLiteral("viewer"), dir.path(), second));
    PluginBinder binder;
    const BoundPlugins bound = binder.bind(dir.path());

    // QPluginLoader returns the same root object for a library that is already loaded, so this
    // second loader yields the instance the binder got. Destroying the temporary loader does not
    // unload the library.
    QObject* winnerRoot = QPluginLoader(dir.filePath(winner)).instance();
    QVERIFY(winnerRoot);
    // qt_metacast returns a void pointer already adjusted to the interface, so the cast must name
    // exactly the type belonging to that id.
    const auto* expected = static_cast<IImageViewer*>(winnerRoot->qt_metacast(IImageViewer_iid));
    QVERIFY(expected);
    QCOMPARE(bound.viewer, expected);
    QCOMPARE(
        static_cast<QObject*>(bound.viewerFrame), const_cast<IImageViewer*>(expected)->object());
}

void tst_PluginBinder::records()
{
    QTemporaryDir dir;
    // The entries are created out of name order, so the order checked below must come from the
    // binder.
    QVERIFY(populate(dir.path(),
        { { "notaplugin", "c.so" }, { "<dir>", "b.so" }, { "viewer", "a.so" },
            { "<text>", "d.txt" }, { "plate", "E.so" } }));
    PluginBinder binder;
    binder.bind(dir.path());

    const QVector<PluginBinder::FileRecord>& records = binder.records();
    QCOMPARE(records.size(), 5);
    // E.so is last only because case is ignored; by character code 'E' (69) would come before 'a'
    // (97).
    const QStringList order = { "a.so", "b.so", "c.so", "d.txt", "E.so" };
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(records.at(i).fileName, order.at(i));

    QCOMPARE(records.at(0).outcome, PluginBinder::Outcome::Bound);
    QCOMPARE(records.at(0).interfaces,
        (QStringList { QStringLiteral(IImageViewer_iid), QStringLiteral(IImageViewer2_iid) }));
    QCOMPARE(records.at(1).outcome, PluginBinder::Outcome::Skipped);
    // c.so has a library's suffix but holds no plug-in, so it is recorded apart from the skipped
    // folder and text file, and with a reason.
    QCOMPARE(records.at(2).outcome, PluginBinder::Outcome::NotAPlugin);
    QVERIFY(!records.at(2).reason.isEmpty());
    QCOMPARE(records.at(3).outcome, PluginBinder::Outcome::Skipped);
    QCOMPARE(records.at(4).interfaces,
        (QStringList { QStringLiteral(IImagePlate_iid), QStringLiteral(IImagePlate2_iid) }));
}

void tst_PluginBinder::defaultFolder()
{
    QTemporaryDir dir;
    // Without a Lib subfolder the given folder itself is the answer; once Lib exists, the same
    // call returns that instead.
    QCOMPARE(PluginBinder::defaultFolder(dir.path()), QDir(dir.path()).absolutePath());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Lib")));
    QCOMPARE(PluginBinder::defaultFolder(dir.path()),
        QDir(dir.path()).absoluteFilePath(QStringLiteral("Lib")));
    // Both sides look at the same place, so this holds whether or not a Lib folder lies beside the
    // test program.
    QCOMPARE(PluginBinder::defaultFolder(),
        PluginBinder::defaultFolder(QCoreApplication::applicationDirPath()));
}

// The fakes supply widgets, which cannot be created without the QApplication this macro sets up.
QTEST_MAIN(tst_PluginBinder)
#include "tst_pluginbinder.moc"
