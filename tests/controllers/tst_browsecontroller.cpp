// Browsing without the window, on the real ShotStore and listers: the open folder and the
// folders opened last, the shot of a path, stepping in the order the user sees, the two listers
// kept on one shot, and a refused shot marked in both.

#include "browsecontroller.h"

#include "pluginbinder.h"
#include "shotwriter.h"

#include "iimagefile.h"
#include "iimagelister.h"
#include "ishotstore.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// Runs a BrowseController against the bound shot store and both listers, on bitmaps written to a
// temporary folder. The plugins and the bitmaps are set up once for the run, while the controller
// is made anew around each test and starts with that folder open, top level only. The tests
// therefore begin with three shots in the listers, and the fourth, in the sub-folder, shows up
// when a test opens the folder with false. The tests call the controller directly and then read
// the widgets, so each check covers both the returned value and what the listers show.
class tst_BrowseController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void collectionOfAFolder();
    void recentFoldersNewestFirst();
    void stepFollowsTheListOrder();
    void listersFollowEachOther();
    void refusedShotIsMarkedInBothListers();

private:
    // Shared by all tests: the same store and widgets are handed to each new controller.
    BoundPlugins m_bound;
    QTemporaryDir m_card;
    BrowseController* m_browse = nullptr;
};

// A failed check here ends the run before the first test, so the tests can use the bound pointers
// without checking them again.
void tst_BrowseController::initTestCase()
{
    // The binder ends with this function, while what it bound stays in use through m_bound.
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    // Three shots at the top, one in a sub-folder.
    for (const char* name : { "IR_1.bmp", "IR_2.bmp", "IR_3.bmp", "sub/IR_4.bmp" }) {
        QVERIFY(ShotWriter::write(m_card.filePath(name),
            ShotWriter::makeSpec(320, 240, [](int x, int y) { return quint8((x + y) % 256); })));
    }
}

void tst_BrowseController::init()
{
    // The members are passed by position: store, then the list with its widget, then the table
    // with its widget.
    m_browse = new BrowseController({ m_bound.shotStore, m_bound.lister, m_bound.listerWidget,
        m_bound.lister2, m_bound.lister2Widget });
    m_browse->setCollection(m_card.path(), true);
}

void tst_BrowseController::cleanup()
{
    delete m_browse;
}

void tst_BrowseController::collectionOfAFolder()
{
    // The spy is made after init() has opened the folder, so it counts the reopening below alone.
    QSignalSpy opened(m_browse, &BrowseController::folderOpened);
    // The same folder spelt with a detour: openFolder() must give the plain path back, and false
    // brings in the sub-folder, so the count goes from 3 to 4.
    m_browse->setCollection(m_card.path() + QStringLiteral("/sub/.."), false);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(m_browse->openFolder(), m_card.path());
    QVERIFY(!m_browse->openTopLevelOnly());
    QCOMPARE(m_bound.listerWidget->count(), 4);
    QCOMPARE(m_bound.lister2Widget->rowCount(), 4);

    // The shot of a path, however the path is spelt.
    IImageFile* shot = m_browse->shotOfPath(m_card.filePath(QStringLiteral("sub/../IR_2.bmp")));
    QVERIFY(shot);
    QCOMPARE(shot->fileInfo().fileName(), QStringLiteral("IR_2.bmp"));
    QCOMPARE(m_browse->shotOfPath(m_card.filePath(QStringLiteral("IR_9.bmp"))), nullptr);

    // An empty path closes the folder and empties the list.
    m_browse->setCollection(QString(), false);
    QCOMPARE(m_browse->openFolder(), QString());
    QCOMPARE(m_bound.listerWidget->count(), 0);
}

void tst_BrowseController::recentFoldersNewestFirst()
{
    QSignalSpy changed(m_browse, &BrowseController::recentFoldersChanged);
    // The empty entry and the second "/a" are dropped, and the first "/a" keeps its place.
    m_browse->setRecentFolders({ "/a", "", "/b", "/a" });
    QCOMPARE(m_browse->recentFolders(), QStringList({ "/a", "/b" }));

    // The trailing slash is cut for the list, so "/b/" moves the known "/b" to the front and adds
    // no second entry; preDir() keeps the spelling given.
    m_browse->folderChosen(QStringLiteral("/b/"), true);
    QCOMPARE(m_browse->recentFolders(), QStringList({ "/b", "/a" }));
    QCOMPARE(m_browse->dirMode(), int(BrowseController::FolderMode));
    QCOMPARE(m_browse->preDir(), QStringLiteral("/b/"));
    // Reopened at start: the dialog starts there, the list stays as it is.
    m_browse->folderChosen(QStringLiteral("/a"), false);
    QCOMPARE(m_browse->recentFolders().first(), QStringLiteral("/b"));
    QCOMPARE(m_browse->preDir(), QStringLiteral("/a"));

    m_browse->forgetFolder(QStringLiteral("/a"));
    QCOMPARE(m_browse->recentFolders(), QStringList({ "/b" }));
    // Four calls, three signals: this fits the reopening with false, which left the list alone.
    QCOMPARE(changed.size(), 3);
}

void tst_BrowseController::stepFollowsTheListOrder()
{
    QListWidget* list = m_bound.listerWidget;
    QCOMPARE(list->count(), 3);
    const auto fileAt = [list](int row) { return BrowseController::fileOfRow(list, row); };
    // With no current row, the step starts from the shot shown.
    list->setCurrentRow(-1);
    // Each step starts from the row the one before left current, so the order of these calls
    // matters: rows 1, 2, 2 (refused), 0 and 0 (refused).
    QCOMPARE(m_browse->step(1, fileAt(0)), fileAt(1));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(m_browse->step(1, nullptr), fileAt(2));
    QCOMPARE(m_browse->step(1, nullptr), nullptr); // the last one
    QCOMPARE(list->currentRow(), 2);
    // A step may pass over shots: two back from row 2 is row 0.
    QCOMPARE(m_browse->step(-2, nullptr), fileAt(0));
    QCOMPARE(m_browse->step(-1, nullptr), nullptr);
}

void tst_BrowseController::listersFollowEachOther()
{
    QListWidget* list = m_bound.listerWidget;
    QTableWidget* table = m_bound.lister2Widget;
    m_browse->listerRowChanged(2);
    // Reads the shot behind the table's current row from column 1, where the item carries the
    // file. Shots are compared, not row numbers, so the check holds even if the two listers sort
    // differently.
    const auto tableFile = [table]() {
        const QModelIndex current = table->currentIndex();
        return ListerRole::imageFileOf(table->item(current.row(), 1)->data(ListerRole::ImageFile));
    };
    QCOMPARE(tableFile(), BrowseController::fileOfRow(list, 2));

    // The other way round: the table's first row must make the same shot current in the list.
    m_browse->lister2RowChanged(table->model()->index(0, 1));
    QCOMPARE(BrowseController::fileOfRow(list, list->currentRow()),
        ListerRole::imageFileOf(table->item(0, 1)->data(ListerRole::ImageFile)));
}

void tst_BrowseController::refusedShotIsMarkedInBothListers()
{
    IImageFile* shot = BrowseController::fileOfRow(m_bound.listerWidget, 1);
    m_browse->markUndecodable(shot, QStringLiteral("cut short"));
    // Checks the other rows too: a tip on a shot that was not refused fails as well.
    for (int row = 0; row < 3; ++row) {
        const bool refused = BrowseController::fileOfRow(m_bound.listerWidget, row) == shot;
        QCOMPARE(
            m_bound.listerWidget->item(row)->toolTip() == QStringLiteral("cut short"), refused);
    }
    // Each matching row adds 1, so the sum is the number of marked rows in the table, whichever
    // row the shot is on.
    int marked = 0;
    for (int row = 0; row < 3; ++row)
        marked += m_bound.lister2Widget->item(row, 2)->toolTip() == QStringLiteral("cut short");
    QCOMPARE(marked, 1);
}

QTEST_MAIN(tst_BrowseController)
#include "tst_browsecontroller.moc"
