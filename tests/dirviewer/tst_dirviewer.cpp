/*
 * Drives the folder tree and checks what it shows, where it starts and when it reports a picked
 * folder. init() writes a fresh folder before each test, openTree() shows a tree on it and waits
 * for its sub-folders, and childNamed() finds the row to act on. Picks are then read from the
 * dirChanged signal. One test takes the tree from the built plug-in instead of making it directly.
 */
#include "dirviewer.h"

#include "idirviewer.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The tree runs over a real folder written for the test and is driven with real mouse and key
// events.
class tst_DirViewer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees what another
    // left behind.
    void init();

    void pluginHandsOutTheTree();
    void startsAtHome();
    void showsFoldersOnly();
    void userPicksAFolder_data();
    void userPicksAFolder();

private:
    // A shown tree opened at the temporary folder, with its sub-folders loaded.
    void openTree(DirViewer& tree);
    QModelIndex childNamed(DirViewer& tree, const QString& name);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_DirViewer::init()
{
    // Replacing the pointer destroys the earlier QTemporaryDir, which removes its folder from the
    // disk.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    const QDir dir(m_dir->path());
    QVERIFY(dir.mkpath("alpha/inner"));
    QVERIFY(dir.mkpath("beta"));
    QVERIFY(dir.mkpath("gamma with space"));
    // A plain file beside the folders, there to show that the tree leaves files out.
    QFile file(dir.filePath("IR_0001.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
}

// A failing QVERIFY returns from this helper only, not from the test that called it. Callers
// therefore check currentTestFailed() before they go on.
void tst_DirViewer::openTree(DirViewer& tree)
{
    tree.resize(400, 500);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex root = tree.indexOf(m_dir->path());
    tree.expand(root);
    tree.scrollTo(root, QAbstractItemView::PositionAtTop);
    // The file system model loads in the background, so the count is awaited. Three are expected:
    // alpha, beta and "gamma with space"; alpha/inner lies one level deeper and the bitmap is no
    // folder.
    QTRY_COMPARE_WITH_TIMEOUT(tree.model()->rowCount(root), 3, 5000);
}

QModelIndex tst_DirViewer::childNamed(DirViewer& tree, const QString& name)
{
    return tree.indexOf(QDir(m_dir->path()).filePath(name));
}

void tst_DirViewer::pluginHandsOutTheTree()
{
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/Lib/dirviewer.so");
    QObject* root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    auto* viewer = qobject_cast<IDirViewer*>(root);
    QVERIFY(viewer);
    auto* tree = qobject_cast<QTreeView*>(viewer->object());
    QVERIFY(tree);
    // Asked again, the plug-in must hand out the same tree and not a new one.
    QCOMPARE(viewer->object(), tree);
    // The program connects by signature.
    QSignalSpy spy(tree, SIGNAL(dirChanged(QString)));
    QVERIFY(spy.isValid());
}

void tst_DirViewer::startsAtHome()
{
    DirViewer tree;
    // Nothing is read until the tree is shown (or asked about).
    QVERIFY(!tree.model());
    tree.show();
    QVERIFY(tree.model());
    QCOMPARE(tree.folderOf(tree.currentIndex()), QDir(QDir::homePath()).absolutePath());
    QVERIFY(tree.isExpanded(tree.currentIndex()));

    DirViewer atFolder(m_dir->path());
    atFolder.show();
    QCOMPARE(atFolder.folderOf(atFolder.currentIndex()), QDir(m_dir->path()).absolutePath());
}

void tst_DirViewer::showsFoldersOnly()
{
    DirViewer tree(m_dir->path());
    openTree(tree);
    if (QTest::currentTestFailed())
        return;
    const QModelIndex root = tree.indexOf(m_dir->path());
    QStringList names;
    for (int row = 0; row < tree.model()->rowCount(root); ++row)
        names << tree.model()->index(row, 0, root).data().toString();
    // Sorted so that the check depends on the set of names and not on the row order of the model.
    names.sort();
    QCOMPARE(names, QStringList({ "alpha", "beta", "gamma with space" }));
    // Only the name column is shown.
    for (int column = 1; column < tree.model()->columnCount(root); ++column)
        QVERIFY(tree.isColumnHidden(column));
}

void tst_DirViewer::userPicksAFolder_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("folder");
    QTest::newRow("click") << "click"
                           << "beta";
    QTest::newRow("double click reports once") << "double"
                                               << "alpha";
    QTest::newRow("enter on the current folder") << "enter"
                                                 << "gamma with space";
}

void tst_DirViewer::userPicksAFolder()
{
    QFETCH(QString, gesture);
    QFETCH(QString, folder);

    DirViewer tree(m_dir->path());
    openTree(tree);
    if (QTest::currentTestFailed())
        return;
    const QModelIndex index = childNamed(tree, folder);
    QVERIFY(index.isValid());
    QSignalSpy spy(&tree, &DirViewer::dirChanged);

    // The model fills in the background: wait until the folder's row stays in sight.
    auto inSight = [&tree, &index] {
        tree.scrollTo(index);
        return tree.viewport()->rect().contains(tree.visualRect(index));
    };
    QTRY_VERIFY(inSight());
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the tree.
    const QPoint at = tree.visualRect(index).center();
    if (gesture == "click") {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (gesture == "double") {
        // A user's double click begins with an ordinary click, so both are sent. Together they may
        // give one dirChanged, not one for each.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        tree.setFocus();
        tree.setCurrentIndex(index);
        // Making a folder current is not yet a pick; the signal may come only with the Return key.
        QCOMPARE(spy.count(), 0);
        QTest::keyClick(&tree, Qt::Key_Return);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QDir(m_dir->path()).filePath(folder));
}

QTEST_MAIN(tst_DirViewer)
#include "tst_dirviewer.moc"
