// Opening without the window, on the real plug-ins: a folder and a shot of it by path, what
// the title, the status bar and the tabs then say, a refused path, the hint and sub-folder
// offer of a card's root, the recent folders' menu and stepping.

#include "openingcontroller.h"

#include "browsecontroller.h"
#include "pluginbinder.h"
#include "privatedatahome.h"
#include "programtexts.h"
#include "selmodel.h"
#include "shotsession.h"
#include "shotwriter.h"

#include "iimagefile.h"
#include "iimageviewer.h"
#include "ishotstore.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

class tst_OpeningController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void folderAndShotByPath();
    void refusedPathChangesNothing();
    void rootOffersItsSubFolders();
    void recentFolderMenuOpensAndForgets();

private:
    QString title(const QString& subject) const
    {
        return subject.isEmpty()
            ? QStringLiteral("Kelvo v%1").arg(ProgramTexts::version)
            : QStringLiteral("Kelvo v%1 \u2013 %2").arg(ProgramTexts::version, subject);
    }
    QString statusText() const
    {
        return m_window->findChild<QLabel*>(QStringLiteral("lblStatusFolder"))->text();
    }

    BoundPlugins m_bound;
    QTemporaryDir m_card;
    std::unique_ptr<QWidget> m_window;
    QStatusBar* m_statusBar = nullptr;
    QTabWidget* m_tabs = nullptr;
    QAction* m_directory = nullptr;
    QAction* m_dot = nullptr;
    BrowseController* m_browse = nullptr;
    ShotSession* m_session = nullptr;
    OpeningController* m_opening = nullptr;
};

void tst_OpeningController::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    PluginBinder binder;
    m_bound = binder.bind(PluginBinder::defaultFolder());
    QVERIFY2(m_bound.isComplete(), qPrintable(PluginBinder::defaultFolder()));
    // A card's root with no shots of its own; three shots in one folder, one in another.
    for (const char* name :
        { "DCIM/IR_1.bmp", "DCIM/IR_2.bmp", "DCIM/IR_3.bmp", "more/IR_4.bmp" }) {
        QVERIFY(ShotWriter::write(m_card.filePath(name),
            ShotWriter::makeSpec(64, 48, [](int x, int y) { return quint8((x * y) % 256); })));
    }
}

void tst_OpeningController::init()
{
    // The widgets the window would give it, in a plain widget.
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    m_statusBar = new QStatusBar;
    m_tabs = new QTabWidget;
    m_tabs->addTab(new QWidget, QStringLiteral("Photos"));
    m_tabs->addTab(new QWidget, QStringLiteral("Viewer"));
    auto* bar = new QToolBar;
    m_directory = bar->addAction(QStringLiteral("Directory"));
    m_dot = new QAction(m_window.get());
    m_dot->setCheckable(true);
    for (QWidget* widget : { static_cast<QWidget*>(bar), static_cast<QWidget*>(m_tabs),
             static_cast<QWidget*>(m_bound.listerWidget), static_cast<QWidget*>(m_statusBar) })
        column->addWidget(widget);

    m_browse = new BrowseController({ m_bound.shotStore, m_bound.lister, m_bound.listerWidget,
                                        m_bound.lister2, m_bound.lister2Widget },
        m_window.get());
    m_browse->setCollection(QString(), true); // nothing open, as at start
    m_session = new ShotSession(
        { m_bound.viewer, m_bound.viewer2, m_bound.plate, m_bound.plate2, new SelModel(this) },
        TestSupport::privateDataHome.folder.path(), m_window.get());
    m_opening = new OpeningController({ m_bound.shotStore, m_browse, m_session },
        { m_window.get(), m_statusBar, m_tabs, column, m_directory, bar, m_dot }, m_window.get());
    // As the window wires it: the session follows the shot the viewer shows.
    connect(m_bound.viewer->object(), SIGNAL(fileUpdated(IImageFile*)), m_session,
        SLOT(followViewerFile(IImageFile*)));
}

void tst_OpeningController::cleanup()
{
    m_browse->stopThumbnails();
    m_session->close();
    // The lister belongs to the plug-in, not to the window made for the test.
    m_bound.listerWidget->setParent(nullptr);
    m_window.reset();
}

void tst_OpeningController::folderAndShotByPath()
{
    QCOMPARE(m_window->windowTitle(), title(QString()));
    const QString folder = m_card.filePath(QStringLiteral("DCIM"));
    QVERIFY(m_opening->openPath(folder));
    QCOMPARE(m_window->windowTitle(), title(QStringLiteral("DCIM")));
    QCOMPARE(statusText(), QStringLiteral("3 shots in %1").arg(folder));
    QCOMPARE(m_tabs->currentIndex(), 0);
    QCOMPARE(m_browse->recentFolders(), QStringList({ folder }));

    // A shot: shown on the Viewer tab with the default tool, the old readout told to go.
    m_tabs->setCurrentIndex(0);
    m_dot->setChecked(false);
    QSignalSpy opening(m_opening, &OpeningController::shotOpening);
    QVERIFY(m_opening->openPath(folder + QStringLiteral("/IR_2.bmp")));
    QCOMPARE(opening.size(), 1);
    QCOMPARE(m_session->currentFile()->fileInfo().fileName(), QStringLiteral("IR_2.bmp"));
    QCOMPARE(m_tabs->currentIndex(), 1);
    QVERIFY(m_dot->isChecked());
    QCOMPARE(m_window->windowTitle(), title(QStringLiteral("IR_2.bmp")));
    m_tabs->setCurrentIndex(0);
    QCOMPARE(m_window->windowTitle(), title(QStringLiteral("DCIM")));

    // Stepping goes by the list's order and stops at its end.
    QListWidget* list = m_bound.listerWidget;
    QCOMPARE(list->currentRow(), 1);
    m_opening->stepShot(1);
    QCOMPARE(m_session->currentFile(), BrowseController::fileOfRow(list, 2));
    m_opening->stepShot(1);
    QCOMPARE(m_session->currentFile(), BrowseController::fileOfRow(list, 2));
    QCOMPARE(m_tabs->currentIndex(), 1);
}

void tst_OpeningController::refusedPathChangesNothing()
{
    const QString folder = m_card.filePath(QStringLiteral("DCIM"));
    QVERIFY(m_opening->openPath(folder));
    QSignalSpy refused(m_opening, &OpeningController::refused);
    const QString gone = m_card.filePath(QStringLiteral("DCIM/IR_9.bmp"));
    QVERIFY(!m_opening->openPath(gone));
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().first().toString().contains(gone));
    QCOMPARE(m_browse->openFolder(), folder);
    QCOMPARE(m_bound.shotStore->files().size(), 3);
    QCOMPARE(statusText(), QStringLiteral("3 shots in %1").arg(folder));
}

void tst_OpeningController::rootOffersItsSubFolders()
{
    m_window->show();
    auto* hint = m_window->findChild<QLabel*>(QStringLiteral("lblListerHint"));
    auto* offer = m_window->findChild<QPushButton*>(QStringLiteral("btnOpenWithSubFolders"));
    QVERIFY(hint && offer);
    QVERIFY(hint->isVisible() && !offer->isVisible());

    QVERIFY(m_opening->openPath(m_card.path()));
    QCOMPARE(m_bound.shotStore->files().size(), 0);
    QCOMPARE(hint->text(),
        QStringLiteral("%1 holds no shots of its own, but its sub-folders do.").arg(m_card.path()));
    QVERIFY(offer->isVisible());
    QTest::mouseClick(offer, Qt::LeftButton);
    QCOMPARE(m_bound.shotStore->files().size(), 4);
    QVERIFY(!hint->isVisible());
    // Still a folder the user opened, not a drive.
    QCOMPARE(m_browse->dirMode(), int(BrowseController::FolderMode));
    QCOMPARE(statusText(), QStringLiteral("4 shots in %1").arg(m_card.path()));
}

void tst_OpeningController::recentFolderMenuOpensAndForgets()
{
    QMenu* menu = m_directory->menu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(!menu->actions().first()->isEnabled());

    QTemporaryDir gone;
    const QString goneFolder = gone.path();
    const QString folder = m_card.filePath(QStringLiteral("more"));
    QVERIFY(m_opening->openPath(goneFolder));
    QVERIFY(m_opening->openPath(folder));
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(1)->text(), goneFolder);
    // A folder gone since is refused, and leaves the list.
    QVERIFY(gone.remove());
    menu->actions().at(1)->trigger();
    QCOMPARE(m_browse->openFolder(), folder);
    QCOMPARE(m_browse->recentFolders(), QStringList({ folder }));
    QCOMPARE(menu->actions().size(), 1);
}

QTEST_MAIN(tst_OpeningController)
#include "tst_openingcontroller.moc"
