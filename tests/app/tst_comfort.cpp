/*
 * Drives the whole program window through Qt Test, with the real plug-ins loaded, and checks what
 * a user would see after each action. The shots are written once to a temporary directory before
 * the first test, and the tests share them, so a test has to leave those folders as it found them.
 * Each test builds its own Session, which owns a fresh window, acts through openPath(), key, mouse
 * or drop events, and then reads back titles, labels, lists and tables, mostly found by object
 * name. The expected texts, row numbers and temperatures follow from the file times and levels
 * chosen in initTestCase(), so a change there reaches into nearly every test.
 */
#include "apptestsupport.h"
#include "programtexts.h"
#include "realpluginlib.h"
#include "translations.h"

#include "iimagelister.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace AppTest;
using namespace RealPlugins;

// The window's everyday comfort with the real plug-ins: opening from a path or a drop, what the
// title, the status bar and an empty Photos tab say, recent folders, the keyboard, feedback on
// shots that do not open, and the readout and selection following the shot.
class tst_Comfort : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; a failure here makes Qt Test skip the rest, so the tests may
    // take the folders for granted.
    void initTestCase();
    // Qt Test calls this after each test function and after each data row, also when the test
    // failed.
    void cleanup();
    void openingPathsSaysWhatIsOpen();
    void refusedPaths_data();
    void refusedPaths();
    void dropOpensAFolderOrShot();
    void emptyTabHintsAndSubFolderOffer();
    void recentFoldersAndReopeningTheLast();
    void keyboardStepsToolsAndDeletes();
    void undecodableShotIsReportedAndMarked();
    void readoutAndSelectionFollowTheShot();
    void missingPdfViewerIsNamed();
    void copyingTheTables();
    void toolBarsShowEveryButtonAt1280_data();
    void toolBarsShowEveryButtonAt1280();
    // Both layout tests run once per language, so this one borrows the other's rows instead of
    // keeping a second list.
    void controlsUsableAt1280_data() { toolBarsShowEveryButtonAt1280_data(); }
    void controlsUsableAt1280();

private:
    // Adds short reads of the window's state to the shared session. Nothing is cached: each call
    // asks the widgets again, so a value is current even after the window has changed tab or
    // folder.
    struct Session : WindowSession
    {
        // Only the passing message set with showMessage() is returned here. The folder count sits
        // in a label of its own, so one can be empty while the other is not.
        QString status() const { return window->statusBar()->currentMessage(); }
        QString folderStatus() const
        {
            return window->findChild<QLabel*>("lblStatusFolder")->text();
        }
        int tab() const { return window->findChild<QTabWidget*>("tabWidget")->currentIndex(); }
        // The null string stands for no shot in the viewer. QString compares null and empty as
        // equal, so a test can expect QString() or a default {} for that state.
        QString shownName() const
        {
            return window->currentFile() ? window->currentFile()->fileInfo().fileName() : QString();
        }
    };
    bool open(Session* session, bool show = true);
    // Writes an options file as if left by an earlier run. The body goes between the root tags
    // unescaped, so the caller has to pass well-formed elements. It needs s.lib for the path, and
    // has to run before the window is made if the window is to start with these settings.
    static void writeOptions(const Session& s, const QString& body)
    {
        QFile file(s.lib->optionsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("<?xml version=\"1.0\"?>\n<options>" + body + "</options>\n").toUtf8());
    }
    // Sends the key to the window itself and not to the list, table or viewer inside it. Tests
    // that want a certain widget to receive the key call QTest::keyClick() with that widget.
    static void keyClick(Session& s, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(s.window.get(), key, modifiers);
    }

    // Removes itself with everything in it when the test object is destroyed. Both folders below
    // lie inside it.
    QTemporaryDir m_dir;
    QString m_card; // IR_0003 (newest), IR_0002, IR_0001, broken.bmp; sub/IR_0004
    QString m_root; // shots only in DCIM/100IR
};

void tst_Comfort::initTestCase()
{
    // The default locale decides how numbers and dates are written, so it is fixed to keep
    // expected texts such as 25.0 independent of the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_card = m_dir.filePath("card");
    // The times are a minute apart because the list is sorted newest first: t0 + 180 s puts
    // IR_0003 in row 0, then IR_0002 in row 1, IR_0001 in row 2, and broken.bmp at t0 in row 3.
    // The tests use these row numbers directly.
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0));
    QVERIFY(writeShot(m_card, "broken.bmp", halvesSpec(), t0));
    // Writes the same file again at 200000 bytes, a size no shot has, so that it is listed like a
    // shot but cannot be decoded.
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("broken.bmp"), halvesSpec(), 200000));
    // Writing the file again gave it the current time, which would sort it to the top. Setting t0
    // once more keeps it last.
    QVERIFY(ShotWriter::setFileTime(QDir(m_card).filePath("broken.bmp"), t0));
    QVERIFY(writeShot(m_card, "IR_0001.bmp", halvesSpec(), t0.addSecs(60)));
    QVERIFY(writeShot(m_card, "IR_0002.bmp", uniformSpec(85), t0.addSecs(120)));
    QVERIFY(writeShot(m_card, "IR_0003.bmp", uniformSpec(170), t0.addSecs(180)));
    // Lies one level down, so opening the card by itself must not count it. Its time may equal
    // that of broken.bmp because the two are not listed together.
    QVERIFY(writeShot(m_card + "/sub", "IR_0004.bmp", uniformSpec(255), t0));
    m_root = m_dir.filePath("root");
    QVERIFY(writeShot(m_root + "/DCIM/100IR", "IR_0100.bmp", uniformSpec(17), t0));
}

void tst_Comfort::cleanup()
{
    // The default locale belongs to the process, so a test that changes it would otherwise alter
    // the number format of the tests after it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

bool tst_Comfort::open(Session* session, bool show)
{
    // Key presses and keyboard focus need a window that is shown and active, which is why this is
    // the default.
    return session->start(show ? Session::Shown::Active : Session::Shown::Not);
}

void tst_Comfort::openingPathsSaysWhatIsOpen()
{
    Session s;
    QVERIFY(open(&s));
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Kelvo v%1").arg(ProgramTexts::version));
    QCOMPARE(s.folderStatus(), QString());

    // A folder: its own shots, named in the title and counted in the status bar.
    QVERIFY(s.window->openPath(m_card + "/"));
    // Four shots, because broken.bmp counts too: a folder is listed by its files without decoding
    // them. The shot in the sub-folder is left out.
    QCOMPARE(s.list->count(), 4);
    QCOMPARE(s.window->windowTitle(),
        QStringLiteral("Kelvo v%1 \u2013 card").arg(ProgramTexts::version));
    QCOMPARE(s.folderStatus(), QStringLiteral("4 shots in %1").arg(m_card));
    // The path was given with a trailing slash and comes back without it, so later comparisons and
    // the recent folders see one spelling per folder.
    QCOMPARE(s.window->openFolder(), m_card);
    QCOMPARE(s.window->dirMode(), 1);
    QCOMPARE(s.window->preDir(), m_card);
    QCOMPARE(s.tab(), 0);

    // A shot: its folder, then the shot in the viewer, selected in both lists.
    QVERIFY(s.window->openPath(m_card + "/IR_0002.bmp"));
    QCOMPARE(s.shownName(), QStringLiteral("IR_0002.bmp"));
    QCOMPARE(s.tab(), 1);
    QCOMPARE(s.window->windowTitle(),
        QStringLiteral("Kelvo v%1 \u2013 IR_0002.bmp").arg(ProgramTexts::version));
    QCOMPARE(s.list->currentItem()->text(), QStringLiteral("IR_0002.bmp"));
    // Column 1 of the table holds the file name. The row is read from the table's own current row,
    // so this fails if only the thumbnail list followed the shot.
    QCOMPARE(s.table->item(s.table->currentRow(), 1)->text(), QStringLiteral("IR_0002.bmp"));
    // The title follows the tab.
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(0);
    QCOMPARE(s.window->windowTitle(),
        QStringLiteral("Kelvo v%1 \u2013 card").arg(ProgramTexts::version));

    // A shot of a sub-folder opens that folder.
    QVERIFY(s.window->openPath(m_card + "/sub/IR_0004.bmp"));
    // A count of one uses the singular, where the card above had 4 shots.
    QCOMPARE(s.folderStatus(), QStringLiteral("1 shot in %1/sub").arg(m_card));
    QCOMPARE(s.shownName(), QStringLiteral("IR_0004.bmp"));
    // Newest first and without repeats: the card was opened twice above, as a folder and through
    // its shot, yet has one entry.
    QCOMPARE(s.window->recentFolders(), QStringList({ m_card + "/sub", m_card }));
}

void tst_Comfort::refusedPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("not there") << "card/IR_9999.bmp"
                               << "%1 is not there.";
    QTest::newRow("no shot") << "card/notes.txt"
                             << "%1 is not a shot of the camera (*.bmp).";
}

void tst_Comfort::refusedPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    // The second row needs a file that exists but is no shot; the first row simply ignores it. It
    // is made for each row and removed at the end because the card folder is shared.
    QFile notes(m_dir.filePath("card/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    Session s;
    QVERIFY(open(&s));
    QVERIFY(s.window->openPath(m_card));
    // Has to exist before the refused call, because it answers the message box that would
    // otherwise wait for a user, and records its icon and text.
    DialogAnswerer answerer;
    QVERIFY(!s.window->openPath(m_dir.filePath(path)));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen().first().text, text.arg(m_dir.filePath(path)));
    // What was open stays open.
    QCOMPARE(s.list->count(), 4);
    // The count of 4 above was taken while notes.txt lay in the folder, so it also shows that
    // other file types are not listed.
    QCOMPARE(s.window->openFolder(), m_card);
    QVERIFY(notes.remove());
}

void tst_Comfort::dropOpensAFolderOrShot()
{
    Session s;
    QVERIFY(open(&s));
    // A file manager proposes a move by default; a move would let it delete the shot, so the
    // drop is taken as a copy.
    const auto drop = [&s](const QString& path) {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint at(200, 200);
        // Offers both actions, so the window has a choice and must pick the copy itself.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.window.get(), &enter);
        if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
            return false;
        QDropEvent dropped(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.window.get(), &dropped);
        return dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
    };
    QVERIFY(drop(m_card));
    // Waits instead of comparing at once, so the window may open the folder after the drop event
    // has returned.
    QTRY_COMPARE(s.list->count(), 4);
    QVERIFY(drop(m_card + "/IR_0001.bmp"));
    QTRY_COMPARE(s.shownName(), QStringLiteral("IR_0001.bmp"));

    // Something that is no local file is not taken.
    QMimeData web;
    web.setUrls({ QUrl("https://example.org/IR_0001.bmp") });
    // Offers the copy that the window accepts for files, so the address is the only thing left to
    // refuse.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.window.get(), &enter);
    QVERIFY(!enter.isAccepted());
    // Nor a drag that may only be moved.
    QMimeData file;
    // The same folder was accepted above with a copy on offer, so the missing copy action is what
    // makes the difference here.
    file.setUrls({ QUrl::fromLocalFile(m_card) });
    QDragEnterEvent moveOnly(QPoint(5, 5), Qt::MoveAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.window.get(), &moveOnly);
    QVERIFY(!moveOnly.isAccepted());
}

void tst_Comfort::emptyTabHintsAndSubFolderOffer()
{
    Session s;
    QVERIFY(open(&s));
    auto* hint = s.window->findChild<QLabel*>("lblListerHint");
    auto* offer = s.window->findChild<QPushButton*>("btnOpenWithSubFolders");
    QVERIFY(hint && offer);
    // isVisible() is true only if the window and every parent are shown too, so these checks need
    // the shown window that open() gives by default.
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Insert the camera's card, or choose Directory\u2026"));
    QVERIFY(!offer->isVisible());

    // A card's root: no shots of its own, and the offer to take in the sub-folders.
    QVERIFY(s.window->openPath(m_root));
    QCOMPARE(s.list->count(), 0);
    QCOMPARE(hint->text(),
        QStringLiteral("%1 holds no shots of its own, but its sub-folders do.").arg(m_root));
    QCOMPARE(s.folderStatus(), QStringLiteral("0 shots in %1").arg(m_root));
    QVERIFY(offer->isVisible());
    QTest::mouseClick(offer, Qt::LeftButton);
    // One click reads the sub-folders at once: the count goes from 0 to 1 and the hint gives way
    // to the list.
    QCOMPARE(s.list->count(), 1);
    QVERIFY(!hint->isVisible());
    QCOMPARE(s.folderStatus(), QStringLiteral("1 shot in %1").arg(m_root));

    // A folder with no shots anywhere says so and offers nothing.
    QTemporaryDir empty;
    QVERIFY(s.window->openPath(empty.path()));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("%1 holds no shots.").arg(empty.path()));
    QVERIFY(!offer->isVisible());
}

void tst_Comfort::recentFoldersAndReopeningTheLast()
{
    {
        Session s;
        QVERIFY(open(&s));
        // Before any folder: the menu says so, and Directory can still be clicked.
        auto* menu = s.window->findChild<QMenu*>("menuRecentFolders");
        QVERIFY(menu);
        // The single disabled entry is the placeholder text. It has to be gone once a folder was
        // opened, which the exact list of texts below proves.
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(!menu->actions().at(0)->isEnabled());
        QVERIFY(s.action("actDirectory")->isEnabled());
        QVERIFY(s.window->openPath(m_root));
        QVERIFY(s.window->openPath(m_card));
        QVERIFY(menu->isEnabled() && s.action("actDirectory")->isEnabled());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->text());
        QCOMPARE(texts, QStringList({ m_card, m_root }));
        // An entry opens its folder.
        menu->actions().at(1)->trigger();
        // Opening the root from the menu moves it to the front, so the order expected in the
        // options file is root, then card, the reverse of the menu read above.
        QCOMPARE(s.window->openFolder(), m_root);
        // The options file is read only after the window has closed, so this covers what is kept
        // for the next start.
        QVERIFY(s.window->close());
        // An unreadable file gives an empty string, which then fails the check below with the text
        // printed.
        const QString written = [&] {
            QFile file(s.lib->optionsPath());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }();
        // The match spans the line breaks and the indentation, so it proves the order of the two
        // folders and that nothing stands between them and the setting.
        QVERIFY2(written.contains(QStringLiteral("<RecentDir>%1</RecentDir>\n    <RecentDir>%2"
                                                 "</RecentDir>\n    <ReopenLastDir>true")
                                      .arg(m_root, m_card)),
            qPrintable(written));
    }

    // One start of the program: the options found, the arguments given, and what has to be open
    // afterwards. An empty expected folder or shot means that nothing is open.
    struct Case
    {
        const char* name;
        QString options;
        QStringList arguments;
        QString expectedFolder;
        QString expectedShot;
    };
    // Never created, so it stands for a card that has been taken out since the last run.
    const QString missing = m_dir.filePath("gone");
    const QVector<Case> cases = {
        { "the last folder comes back",
            QStringLiteral("<RecentDir>%1</RecentDir><RecentDir>%2</RecentDir>")
                .arg(m_card, m_root),
            {}, m_card, {} },
        { "unless the setting is off",
            QStringLiteral("<RecentDir>%1</RecentDir><ReopenLastDir>false</ReopenLastDir>")
                .arg(m_card),
            {}, {}, {} },
        { "a folder no longer there is passed over",
            QStringLiteral("<RecentDir>%1</RecentDir>").arg(missing), {}, {}, {} },
        { "the command line wins", QStringLiteral("<RecentDir>%1</RecentDir>").arg(m_root),
            { m_card + "/IR_0003.bmp", m_card + "/IR_0001.bmp" }, m_card, "IR_0003.bmp" },
    };
    // The session is put together by hand because the options have to be on disk between making
    // the library and making the window. openAtStart() then decides between the arguments and the
    // remembered folder. In the last case the root is remembered, but the first argument wins, so
    // the card opens with IR_0003; the second argument is not shown.
    for (const Case& c : cases) {
        Session s;
        s.lib = std::make_unique<RealLib>();
        writeOptions(s, c.options);
        s.window = s.lib->makeWindow();
        s.window->show();
        s.window->openAtStart(c.arguments);
        QVERIFY2(s.window->openFolder() == c.expectedFolder, c.name);
        QVERIFY2(s.shownName() == c.expectedShot, c.name);
    }
}

void tst_Comfort::keyboardStepsToolsAndDeletes()
{
    Session s;
    QVERIFY(open(&s));
    QVERIFY(s.window->openPath(m_card + "/IR_0002.bmp"));
    QCOMPARE(s.tab(), 1);

    // In list order (newest first): IR_0003, IR_0002, IR_0001, broken.bmp.
    keyClick(s, Qt::Key_Right);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0001.bmp"));
    keyClick(s, Qt::Key_PageUp);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0002.bmp"));
    keyClick(s, Qt::Key_Left);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0003.bmp"));
    keyClick(s, Qt::Key_Left); // the first stays
    QCOMPARE(s.shownName(), QStringLiteral("IR_0003.bmp"));
    QCOMPARE(s.list->currentRow(), 0);

    // The tools by their letters.
    const QVector<QPair<Qt::Key, const char*>> tools
        = { { Qt::Key_R, "actRectangle" }, { Qt::Key_L, "actLine" }, { Qt::Key_C, "actCircle" },
              { Qt::Key_S, "actSelect" }, { Qt::Key_D, "actDot" } };
    for (const auto& tool : tools) {
        keyClick(s, tool.first);
        QVERIFY2(s.action(tool.second)->isChecked(), tool.second);
    }
    QCOMPARE(s.action("actRectangle")->toolTip(),
        QStringLiteral("Rectangle (R): drag to measure an area"));

    // A rectangle, selected as it is drawn; Delete removes it.
    keyClick(s, Qt::Key_R);
    // The viewer gets its size when the layout of the newly shown tab has run. Points of the shot
    // are mapped onto the widget, so dragging earlier would hit the wrong place.
    QTRY_VERIFY(s.viewer->width() > 200);
    dragOnViewer(s.viewer, QPoint(20, 20), QPoint(60, 50));
    auto* sels = s.window->findChild<QTableView*>("tblImageSels");
    QCOMPARE(sels->model()->rowCount(), 1);
    keyClick(s, Qt::Key_S);
    // The middle of the rectangle just drawn: (20 + 60) / 2 = 40 and (20 + 50) / 2 = 35. The
    // select tool has to be chosen first, or the click would draw instead of picking the shape.
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 35));
    keyClick(s, Qt::Key_Delete);
    QCOMPARE(sels->model()->rowCount(), 0);

    // Typing a remark is no tool choice.
    auto* remarks = s.window->findChild<QPlainTextEdit*>("editRemarks");
    remarks->setFocus();
    // The word begins with R, the letter of the rectangle tool. With the focus in the text field
    // the letter has to arrive as text and leave the select tool checked.
    QTest::keyClicks(remarks, "Roof");
    QCOMPARE(remarks->toPlainText(), QStringLiteral("Roof"));
    QVERIFY(s.action("actSelect")->isChecked());

    // On the Photos tab the arrows move in the list and open nothing.
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(0);
    s.list->setFocus();
    keyClick(s, Qt::Key_Right);
    // IR_0003 is still the shot from the last Left above; moving in the list alone does not change
    // it.
    QCOMPARE(s.shownName(), QStringLiteral("IR_0003.bmp"));

    // Enter opens the current thumbnail or table row, as a double click does.
    s.list->setCurrentRow(2);
    QTest::keyClick(s.list, Qt::Key_Return);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(s.tab(), 1);
    s.window->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(0);
    s.table->setCurrentCell(1, 0);
    // The keypad's Enter is a different key code from Return, so the list is tried with one and
    // the table with the other. Row 1 is IR_0002.
    QTest::keyClick(s.table, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0002.bmp"));
    QCOMPARE(s.tab(), 1);
}

void tst_Comfort::undecodableShotIsReportedAndMarked()
{
    Session s;
    QVERIFY(open(&s));
    QVERIFY(s.window->openPath(m_card + "/IR_0001.bmp"));
    // Steps from row 2 to row 3.
    keyClick(s, Qt::Key_Right); // broken.bmp, the last of the list

    // The viewer keeps its shot; the status bar says why, and the shot's entries are marked.
    QCOMPARE(s.shownName(), QStringLiteral("IR_0001.bmp"));
    QVERIFY2(s.status().startsWith(QStringLiteral("broken.bmp ")), qPrintable(s.status()));
    QCOMPARE(s.status(),
        QStringLiteral("broken.bmp did not open: not a shot: 200000 bytes, a shot has 230995 or "
                       "231013 bytes"));
    // Row 3 of both views. The tool tip repeats the full reason, so it can still be read after the
    // status message is gone.
    QListWidgetItem* item = s.list->item(3);
    QCOMPARE(item->text(), QStringLiteral("broken.bmp"));
    QCOMPARE(item->toolTip(), s.status());
    QCOMPARE(item->foreground().color(), QColor(0xc0, 0x1c, 0x28));
    QCOMPARE(s.table->item(3, 1)->foreground().color(), QColor(0xc0, 0x1c, 0x28));
    // The next good shot clears the message.
    keyClick(s, Qt::Key_Left);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(s.status(), QString());
}

void tst_Comfort::readoutAndSelectionFollowTheShot()
{
    Session s;
    QVERIFY(open(&s));
    QVERIFY(s.window->openPath(m_card + "/IR_0002.bmp")); // level 85: 25.0 ℃
    QTRY_VERIFY(s.viewer->width() > 200);
    auto* readout = s.window->findChild<QLabel*>("lblCursorInfo");
    // The point is given in pixels of the shot and mapped to the widget, so the readout names X
    // and Y as 10 whatever the viewer's size. The shot is uniform, so a small rounding error would
    // not change the temperature.
    moveOn(s.viewer, viewerPoint(s.viewer, 10, 10));
    QCOMPARE(readout->text(), QStringLiteral("X:010 Y:010   25.0\u2103"));

    // The unit: redrawn at once (25 × 1.8 + 32 = 77).
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(1);
    QCOMPARE(readout->text(), QStringLiteral("X:010 Y:010   77.0\u2109"));
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(0);

    // Another shot: the old readout goes.
    keyClick(s, Qt::Key_Left);
    QCOMPARE(s.shownName(), QStringLiteral("IR_0003.bmp"));
    // The readout stays empty until the mouse moves again; the old value belonged to another shot.
    QCOMPARE(readout->text(), QString());

    // A click beside every shape deselects it in the viewer and in the table.
    keyClick(s, Qt::Key_R);
    dragOnViewer(s.viewer, QPoint(20, 20), QPoint(60, 50));
    auto* sels = s.window->findChild<QTableView*>("tblImageSels");
    // A shape is selected in the table as soon as it is drawn, which gives the next click
    // something to deselect.
    QVERIFY(sels->selectionModel()->hasSelection());
    keyClick(s, Qt::Key_S);
    // The rectangle spans 20 to 60 across and 20 to 50 down, so (200, 200) lies well outside it.
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 200, 200));
    QVERIFY(!sels->selectionModel()->hasSelection());
    // A row click selects the shape again (as before).
    QTest::mouseClick(sels->viewport(), Qt::LeftButton, {},
        sels->visualRect(sels->model()->index(0, 0)).center());
    QVERIFY(sels->selectionModel()->hasSelection());
}

void tst_Comfort::missingPdfViewerIsNamed()
{
    // The offscreen platform has no program for documents, as a desktop without a PDF viewer.
    Session s;
    QVERIFY(open(&s));
    QTemporaryDir current;
    // The manual is looked for in the current directory, so a directory holding a file of that
    // name becomes the current one. As the file exists, the message has to be about the missing
    // program and not about a missing manual.
    QFile pdf(current.filePath(Widget::manualFileName()));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    DialogAnswerer answerer;
    s.action("actionManual")->trigger();
    // Restored before the first comparison, because a failed one returns at once and would leave
    // later tests in a temporary directory that is about to be deleted.
    QDir::setCurrent(before);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text,
        QStringLiteral("%1 could not be shown: no program for PDF files was found. Install a PDF "
                       "viewer (for example Evince or Okular) to open it.")
            .arg(current.filePath(Widget::manualFileName())));
}

void tst_Comfort::copyingTheTables()
{
    Session s;
    QVERIFY(open(&s));
    QVERIFY(s.window->openPath(m_card + "/IR_0001.bmp")); // 20.0 ℃ left, 35.0 ℃ right
    QTRY_VERIFY(s.viewer->width() > 200);
    // No tool was chosen, and both clicks give rows of type Dot. One falls in the left half at
    // 20.0 and one in the right half at 35.0, so the rows can be told apart.
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 280, 120));
    auto* sels = s.window->findChild<QTableView*>("tblImageSels");
    QCOMPARE(sels->model()->rowCount(), 2);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString header
        = QStringLiteral("Name\tType\tHigh (\u2103)\tLow (\u2103)\tAvg (\u2103)\n");
    // A dot covers a single reading, so its high, low and average are equal. Columns are separated
    // by tabs and each row ends with a line break, ready for a spreadsheet.
    const QString both = header + "S1\tDot\t20.0\t20.0\t20.0\nS2\tDot\t35.0\t35.0\t35.0\n";

    // Ctrl+C on the table: the whole table, though the last drawn row is highlighted.
    sels->setFocus();
    QTest::keyClick(sels, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), both);
    // No selection: every row; from the context menu.
    sels->clearSelection();
    // Returns the entries the menu offered after choosing the one named, so a single call checks
    // both the menu and its effect.
    QCOMPARE(rightClick(sels, QPoint(5, 200), QStringLiteral("Copy")),
        QStringList({ "Remove", "Copy" }));
    QCOMPARE(clipboard->text(), both);
    // Several rows picked: those rows; in Fahrenheit, the header says so.
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 160, 120));
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(1);
    sels->selectRow(0);
    // Clicking with Ctrl held adds row 2 to row 0. In Fahrenheit, S1 reads 20 × 1.8 + 32 = 68 and
    // S3 reads 35 × 1.8 + 32 = 95; S2 has to be missing.
    QTest::mouseClick(sels->viewport(), Qt::LeftButton, Qt::ControlModifier,
        sels->visualRect(sels->model()->index(2, 0)).center());
    // Keyboard focus holds only in the active window, and the context menu above may have taken
    // that away. Without this, setFocus() might not take effect before the key is sent.
    QApplication::setActiveWindow(s.window.get());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    sels->setFocus();
    QTest::keyClick(sels, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(),
        QStringLiteral("Name\tType\tHigh (\u2109)\tLow (\u2109)\tAvg (\u2109)\n"
                       "S1\tDot\t68.0\t68.0\t68.0\nS3\tDot\t95.0\t95.0\t95.0\n"));
    // Back to Celsius, since the unit and average expected from the information table below depend
    // on it.
    s.window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(0);

    // The information table: label and value of every row shown.
    auto* info = s.window->findChild<QTableWidget*>("tblImageInfo");
    QCOMPARE(rightClick(info, QPoint(5, 5), QStringLiteral("Copy")), QStringList({ "Copy" }));
    // The text ends with a line break, which would otherwise add an empty thirteenth part.
    const QStringList lines = clipboard->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.first(), QStringLiteral("File name\tIR_0001.bmp"));
    QCOMPARE(lines.at(7), QStringLiteral("Unit\t\u2103"));
    // The shot is half 20.0 and half 35.0, so the average is (20 + 35) / 2 = 27.5.
    QCOMPARE(lines.last(), QStringLiteral("Average temperature\t27.5"));
    QApplication::setActiveWindow(s.window.get());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QTest::mouseClick(info->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Emptied so that the text left by the context menu cannot pass for the result of Ctrl+C.
    clipboard->clear();
    QTest::keyClick(info, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), info);
    // The click picked a single cell, yet the keys copy the same 12 lines as the menu did.
    QCOMPARE(clipboard->text().split('\n', Qt::SkipEmptyParts), lines);
}

void tst_Comfort::toolBarsShowEveryButtonAt1280_data()
{
    QTest::addColumn<QString>("language");
    // An empty language means the program's own English texts, with no translation installed.
    QTest::newRow("English") << QString();
    QTest::newRow("German") << QStringLiteral("GER");
}

void tst_Comfort::toolBarsShowEveryButtonAt1280()
{
    // A 1280 x 800 screen, maximised: no bar hides a button behind its extension button, in
    // either tab.
    QFETCH(QString, language);
    // Declared and installed before the session, so the window is built with the translated texts
    // and is destroyed before the translations are.
    Translations translations;
    if (!language.isEmpty())
        QVERIFY(translations.install(language) && translations.programLoaded());
    Session s;
    QVERIFY(s.start(Session::Shown::Exposed));
    // A maximised window need not follow resize(), so the normal state comes first.
    s.window->setWindowState(Qt::WindowNoState);
    s.window->resize(1280, 800);
    // A window cannot be made smaller than its minimum size, so reaching 1280 x 800 already shows
    // that the contents allow it.
    QTRY_COMPARE(s.window->size(), QSize(1280, 800));
    QVERIFY(s.window->openPath(m_card));
    for (int tab : { 0, 1 }) {
        // Opening a shot is what switches to the viewer tab.
        if (tab == 1)
            QVERIFY(s.window->openPath(m_card + "/IR_0002.bmp"));
        QCOMPARE(s.tab(), tab);
        QApplication::processEvents();
        const QList<QToolBar*> bars = s.window->findChildren<QToolBar*>();
        for (QToolBar* bar : bars) {
            if (!bar->isVisible())
                continue;
            const QString where
                = bar->objectName() + QStringLiteral(" in tab ") + QString::number(tab);
            // The object name Qt gives to the button that a tool bar shows when its contents do
            // not fit. It exists even while hidden, so the check is on its visibility.
            auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            QVERIFY(more);
            // Waits, because the bars may still be laid out anew after the change of tab.
            QTRY_VERIFY2(!more->isVisible(), qPrintable(where));
            // Each button shown whole, not squeezed below what its text needs.
            for (QAction* action : bar->actions()) {
                // Entries without an object name, such as separators, have no button to measure.
                if (!action->isVisible() || action->objectName().isEmpty())
                    continue;
                QWidget* button = bar->widgetForAction(action);
                const QString what = where + QLatin1Char(' ') + action->objectName();
                QVERIFY2(button->isVisible(), qPrintable(what));
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(what));
            }
        }
    }

    // The window fits the screen's height, and the information table shows its rows whole with
    // no blank band below them.
    QVERIFY2(s.window->minimumSizeHint().height() <= 800,
        qPrintable(QString::number(s.window->minimumSizeHint().height())));
    auto* info = s.window->findChild<QTableWidget*>("tblImageInfo");
    const int lastRow = info->rowCount() - 1;
    // The bottom edge of the last row has to meet the bottom of the viewport exactly: a larger
    // value means a row is cut off, a smaller one leaves a blank band.
    QCOMPARE(
        info->rowViewportPosition(lastRow) + info->rowHeight(lastRow), info->viewport()->height());

    // Room enough again: every tool shows its text.
    s.window->resize(1900, 1000);
    auto* viewerBar = s.window->findChild<QToolBar*>("toolBarImageViewer");
    for (QAction* action : viewerBar->actions()) {
        // The cast passes over separators and other widgets, which have no button style.
        if (auto* button = qobject_cast<QToolButton*>(viewerBar->widgetForAction(action))) {
            // The style may change some time after the resize, so each button gets up to two
            // seconds to show its text under the icon.
            QTRY_COMPARE_WITH_TIMEOUT(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon, 2000);
        }
    }
}

void tst_Comfort::controlsUsableAt1280()
{
    // On a 1280 x 800 screen each pane and field of both tabs is shown whole (neither the window
    // nor the pane that holds it cuts it off), can be used, and says its text in the language
    // chosen, wide enough to be read whole.
    QFETCH(QString, language);
    const bool german = !language.isEmpty();
    Translations translations;
    if (german)
        QVERIFY(translations.install(language) && translations.programLoaded());
    Session s;
    QVERIFY(s.start(Session::Shown::Exposed));
    s.window->setWindowState(Qt::WindowNoState);
    s.window->resize(1280, 800);
    QTRY_COMPARE(s.window->size(), QSize(1280, 800));
    QVERIFY(s.window->openPath(m_card));

    // One widget to check, found by its object name, with the tab on which it has to be visible.
    // Labels carry their text in both languages; the other widgets leave both null and skip the
    // text check.
    struct Control
    {
        const char* name;
        int tab;
        const char* english; // a label's text, null for no label
        const char* german;
    };
    const Control controls[] = { { "toolBarGroup", 0, nullptr, nullptr },
        { "lstDriver", 0, nullptr, nullptr }, { "toolBarListerMode", 0, nullptr, nullptr },
        { "Lister", 0, nullptr, nullptr }, { "mainToolBar", 0, nullptr, nullptr },
        { "frameImagePlat", 1, nullptr, nullptr }, { "frameImageViewer", 1, nullptr, nullptr },
        { "toolBarImageViewer", 1, nullptr, nullptr }, { "frameImageInfo", 1, nullptr, nullptr },
        { "label", 1, "Settings", "Einstellungen" }, { "unitLabel", 1, "Unit", "Einheit" },
        { "cbUnit", 1, nullptr, nullptr },
        { "label_2", 1, "Photo Information", "Bildinformationen" },
        { "tblImageInfo", 1, nullptr, nullptr }, { "label_4", 1, "Remarks", "Bemerkungen" },
        { "editRemarks", 1, nullptr, nullptr },
        { "label_5", 1, "Temperature information", "Messwerte" },
        { "tblImageSels", 1, nullptr, nullptr } };
    for (int tab : { 0, 1 }) {
        if (tab == 1)
            QVERIFY(s.window->openPath(m_card + "/IR_0002.bmp"));
        QCOMPARE(s.tab(), tab);
        QApplication::processEvents();
        for (const Control& c : controls) {
            // Widgets of the other tab are hidden at this point and would fail the visibility
            // check.
            if (c.tab != tab)
                continue;
            auto* widget = s.window->findChild<QWidget*>(QLatin1String(c.name));
            QVERIFY2(widget && widget->isVisible() && widget->isEnabled(), c.name);
            QVERIFY2(!widget->size().isEmpty(), c.name);
            // Goes up through every parent, because a pane can cut off a widget that would still
            // lie inside the window. The rectangle is mapped into each holder's coordinates and
            // has to fit completely.
            for (QWidget* holder = widget->parentWidget(); holder;
                 holder = holder->parentWidget()) {
                const QRect within(widget->mapTo(holder, QPoint(0, 0)), widget->size());
                QVERIFY2(holder->rect().contains(within),
                    qPrintable(QStringLiteral("%1 in %2").arg(c.name, holder->objectName())));
                // Stops after the window itself has been checked, so it is included as the
                // outermost holder.
                if (holder == s.window.get())
                    break;
            }
            if (auto* box = qobject_cast<QComboBox*>(widget))
                QVERIFY2(box->width() >= box->sizeHint().width(), c.name);
            if (c.english) {
                auto* label = qobject_cast<QLabel*>(widget);
                QVERIFY2(label, c.name);
                QCOMPARE(label->text(), QString::fromUtf8(german ? c.german : c.english));
                // Compares the text's width in the label's own font with the room inside its frame
                // and margins, which matters most for the longer German texts.
                QVERIFY2(label->contentsRect().width()
                        >= label->fontMetrics().horizontalAdvance(label->text()),
                    c.name);
            }
        }
    }
}

// Creates the QApplication that widgets need and runs the private slots. The generated file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_Comfort)
#include "tst_comfort.moc"
