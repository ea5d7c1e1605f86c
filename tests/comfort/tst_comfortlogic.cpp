/*
 * Tests the helpers behind the window that need no window themselves: stepping through shots,
 * recent folders, start arguments, what a path opens, copied tables, texts, report names and the
 * fit of the tool bar. Most tests take their cases from the _data slot before them, one row per
 * rule or edge case. initTestCase() first builds a small tree of folders in m_dir, and the rows
 * for opening targets and for searching sub-folders name paths inside it. A change to that tree
 * therefore has to be matched in those rows.
 */
#include "opentarget.h"
#include "programtexts.h"
#include "recentfolders.h"
#include "reportfilename.h"
#include "shotstep.h"
#include "shotwriter.h"
#include "startarguments.h"
#include "toolbarfit.h"
#include "tablecopy.h"
#include "windowtexts.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Runs with a core application only, so nothing in here may create a widget.
class tst_ComfortLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shotStep_data();
    void shotStep();
    void recentFolders_data();
    void recentFolders();
    void startArguments_data();
    void startArguments();
    void openTarget_data();
    void openTarget();
    void unreadableTargets();
    void subFoldersHoldShots_data();
    void subFoldersHoldShots();
    void copyRows_data();
    void copyRows();
    void copyLabelValues();
    void windowTexts();
    void reportFileName_data();
    void reportFileName();
    void toolBarFit_data();
    void toolBarFit();

private:
    // Creates missing parent folders first, since QFile does not, and replaces a file that is
    // already there. True only if the whole content was written; the default content makes a file
    // of one byte.
    bool touch(const QString& relative, const QByteArray& content = "x") const
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    // Deleted with its contents at the end of the run, which needs the folders in it to be
    // accessible again by then.
    QTemporaryDir m_dir;
};

void tst_ComfortLogic::initTestCase()
{
    // Keeps texts and numbers independent of the machine's language settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    const ShotSpec shot = ShotWriter::makeSpec(4, 3, [](int x, int y) { return quint8(x + y); });
    // The shot lies two folders below "card" and has its suffix in capitals, which serves both the
    // search through sub-folders and the check that the case of the suffix does not matter.
    QVERIFY(ShotWriter::write(m_dir.filePath("card/DCIM/100IR/IR_0001.BMP"), shot));
    QVERIFY(touch("card/notes.txt"));
    QVERIFY(ShotWriter::write(m_dir.filePath("flat/IR_0002.bmp"), shot));
    QVERIFY(touch("flat/IR_0005.bmp")); // named like a shot, one byte long
    QVERIFY(touch("flat/readme.txt"));
    QVERIFY(touch("deep/a/b/c/d/e/IR_0003.bmp")); // five levels down: too deep to look
    QVERIFY(QDir().mkpath(m_dir.filePath("empty/sub")));
    QVERIFY(QDir().mkpath(m_dir.filePath("linked")));
    // A symbolic link to a folder that does hold a shot. The search must still answer no for
    // "linked"; following links could also lead it round in circles.
    QVERIFY(QFile::link(m_dir.filePath("card"), m_dir.filePath("linked/card")));
}

// An expected -1 means that there is nothing to move to; a current -1 means that no shot is
// selected.
void tst_ComfortLogic::shotStep_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("next") << 5 << 2 << 1 << 3;
    QTest::newRow("previous") << 5 << 2 << -1 << 1;
    QTest::newRow("past the end stays") << 5 << 4 << 1 << -1;
    QTest::newRow("before the start stays") << 5 << 0 << -1 << -1;
    // 3 + 10 would be 13, which is cut to the last index, 4. Only a step that starts at the end
    // already gives -1.
    QTest::newRow("a long step stops at the end") << 5 << 3 << 10 << 4;
    QTest::newRow("none current, forward: first") << 5 << -1 << 1 << 0;
    QTest::newRow("none current, backward: last") << 5 << -1 << -1 << 4;
    // Index 7 in a list of 3 counts as no selection, so a step forward goes to the first shot.
    QTest::newRow("current out of range") << 3 << 7 << 1 << 0;
    QTest::newRow("empty list") << 0 << -1 << 1 << -1;
    QTest::newRow("one shot") << 1 << 0 << 1 << -1;
    QTest::newRow("zero step") << 5 << 2 << 0 << -1;
}

void tst_ComfortLogic::shotStep()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(ShotStep::target(count, current, step), expected);
}

// Rows hold the list before, the folder just opened and the list expected afterwards, newest
// first.
void tst_ComfortLogic::recentFolders_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");
    const QStringList eight = { "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7", "/f8" };
    QTest::newRow("first") << QStringList() << "/card" << QStringList { "/card" };
    QTest::newRow("newest first") << QStringList { "/a", "/b" } << "/c"
                                  << QStringList { "/c", "/a", "/b" };
    QTest::newRow("again moves to the front")
        << QStringList { "/a", "/b", "/c" } << "/c" << QStringList { "/c", "/a", "/b" };
    // "/card/sub/../" is reduced to "/card", so the existing entry moves to the front instead of
    // appearing twice.
    QTest::newRow("another spelling is the same folder")
        << QStringList { "/a", "/card" } << "/card/sub/../" << QStringList { "/card", "/a" };
    // Eight are kept: with "/new" there would be nine, so "/f8" at the end is dropped.
    QTest::newRow("the ninth drops the oldest")
        << eight << "/new"
        << QStringList { "/new", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7" };
    // A name of blanks counts as empty and leaves the list as it was.
    QTest::newRow("empty is ignored") << QStringList { "/a" } << "  " << QStringList { "/a" };
    // The empty entry goes, and "/a/" is recognised as a second "/a".
    QTest::newRow("a damaged list is cleaned")
        << QStringList { "", "/a", "/a/", "/b" } << "/c" << QStringList { "/c", "/a", "/b" };
}

void tst_ComfortLogic::recentFolders()
{
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    QCOMPARE(RecentFolders::remember(before, opened), after);
    // The joined list has repeats and can be too long. In the row with the ninth folder it has 8 +
    // 8 + 8 = 24 entries for nine different folders, which must still be cut to the maximum.
    QVERIFY(RecentFolders::cleaned(after + after + before).size() <= RecentFolders::maximum);
}

// Rows hold the arguments without the program name, then the expected paths, help flag, version
// flag and error text.
void tst_ComfortLogic::startArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList() << QStringList() << false << false << "";
    QTest::newRow("a folder") << QStringList { "/media/card" } << QStringList { "/media/card" }
                              << false << false << "";
    QTest::newRow("several files (%F)")
        << QStringList { "/c/a.bmp", "/c/b.bmp" } << QStringList { "/c/a.bmp", "/c/b.bmp" } << false
        << false << "";
    QTest::newRow("help") << QStringList { "--help" } << QStringList() << true << false << "";
    QTest::newRow("short help") << QStringList { "-h" } << QStringList() << true << false << "";
    QTest::newRow("version") << QStringList { "--version" } << QStringList() << false << true << "";
    // The error does not stop the parsing: the path after the unknown option is still collected.
    QTest::newRow("unknown option") << QStringList { "--frobnicate", "/c" } << QStringList { "/c" }
                                    << false << false << "Unknown option: --frobnicate";
    // "--" itself is dropped and ends the options, so even "--help" behind it is a path and sets
    // no flag.
    QTest::newRow("after -- a dash is a path")
        << QStringList { "--", "-odd name", "--help" } << QStringList { "-odd name", "--help" }
        << false << false << "";
    QTest::newRow("a lone dash is a path")
        << QStringList { "-" } << QStringList { "-" } << false << false << "";
    QTest::newRow("a file URI is its path, decoded")
        << QStringList { "file:///media/K%C3%A4lte%20Karte/IR_0001.bmp" }
        << QStringList { "/media/K\u00e4lte Karte/IR_0001.bmp" } << false << false << "";
    // The scheme is matched in any case and the host is left out. %23 decodes to "#", and the 1
    // after it belongs to the name.
    QTest::newRow("a file URI with a host and raw letters")
        << QStringList { "FILE://localhost/tmp/Stra\u00dfe%231" }
        << QStringList { "/tmp/Stra\u00dfe#1" } << false << false << "";
    // Without a path behind the scheme there is nothing to convert, so the argument stays as it
    // is.
    QTest::newRow("a file name that merely starts like a URI")
        << QStringList { "file:" } << QStringList { "file:" } << false << false << "";
    QTest::newRow("blanks stay in a path")
        << QStringList { "/my card/DCIM" } << QStringList { "/my card/DCIM" } << false << false
        << "";
}

void tst_ComfortLogic::startArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, paths);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, error);
    const StartArguments parsed = StartArguments::parse(arguments);
    QCOMPARE(parsed.paths, paths);
    QCOMPARE(parsed.help, help);
    QCOMPARE(parsed.version, version);
    QCOMPARE(parsed.error, error);
    QVERIFY(StartArguments::usage().startsWith("Usage: Kelvo [PATH]"));
}

// The kind travels as an int, so the enum needs no registration as a QVariant type. Refused rows
// leave folder and shot empty and give a reason instead.
void tst_ComfortLogic::openTarget_data()
{
    QTest::addColumn<QString>("path"); // relative to the test folder; empty stays empty
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QString>("reason"); // %1: the path as given
    QTest::newRow("folder") << "flat" << int(OpenTarget::Folder) << "flat"
                            << ""
                            << "";
    // The trailing slash is gone from the folder that is reported.
    QTest::newRow("folder with a slash") << "flat/" << int(OpenTarget::Folder) << "flat"
                                         << ""
                                         << "";
    QTest::newRow("shot") << "flat/IR_0002.bmp" << int(OpenTarget::Shot) << "flat"
                          << "flat/IR_0002.bmp"
                          << "";
    // A shot also names the folder it lies in, and the path keeps its capitals.
    QTest::newRow("shot in capitals")
        << "card/DCIM/100IR/IR_0001.BMP" << int(OpenTarget::Shot) << "card/DCIM/100IR"
        << "card/DCIM/100IR/IR_0001.BMP"
        << "";
    QTest::newRow("not there") << "nothing/here" << int(OpenTarget::Refused) << ""
                               << ""
                               << "%1 is not there.";
    QTest::newRow("not a shot") << "flat/readme.txt" << int(OpenTarget::Refused) << ""
                                << ""
                                << "%1 is not a shot of the camera (*.bmp).";
    // The name fits, but the content is checked too: touch() wrote a single byte. The refusal
    // leaves the folder empty, so the window would not move to "flat" either.
    QTest::newRow("a BMP that is no shot, which opens no folder")
        << "flat/IR_0005.bmp" << int(OpenTarget::Refused) << ""
        << ""
        << "%1 cannot be opened: not a shot: 1 bytes, a shot has 230995 or 231013 bytes";
    QTest::newRow("nothing named") << "" << int(OpenTarget::Refused) << ""
                                   << ""
                                   << "No folder or shot was named.";
}

void tst_ComfortLogic::openTarget()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, folder);
    QFETCH(QString, shot);
    QFETCH(QString, reason);
    // An empty path has to stay empty, because filePath() would turn it into the test folder
    // itself, which can be opened.
    const QString full = path.isEmpty() ? path : m_dir.filePath(path);
    const OpenTarget target = OpenTarget::resolve(full);
    QCOMPARE(int(target.kind), kind);
    QCOMPARE(target.folder, folder.isEmpty() ? QString() : m_dir.filePath(folder));
    QCOMPARE(target.shot, shot.isEmpty() ? QString() : m_dir.filePath(shot));
    // arg() is applied only where there is a place marker, as Qt prints a warning for a text
    // without one.
    QCOMPARE(target.reason, reason.contains("%1") ? reason.arg(full) : reason);
}

void tst_ComfortLogic::unreadableTargets()
{
    // A device is neither; a fifo is refused without opening it (opening one would block).
    QCOMPARE(OpenTarget::resolve("/dev/null").reason,
        QStringLiteral("/dev/null is neither a folder nor a shot."));
    // Permissions do not hold root back, so the checks below would fail for it. The device check
    // above works for any user.
    if (geteuid() == 0)
        QSKIP("root reads every file and folder; run as another user for the permission rows");
    QVERIFY(touch("locked/IR_0009.bmp"));
    // Only the file is locked at this point. Its folder must still be open, or the file could not
    // be reached and the reason would be a different one.
    QFile::setPermissions(m_dir.filePath("locked/IR_0009.bmp"), QFileDevice::WriteOwner);
    QCOMPARE(OpenTarget::resolve(m_dir.filePath("locked/IR_0009.bmp")).reason,
        QStringLiteral("%1 cannot be read: Permission denied")
            .arg(m_dir.filePath("locked/IR_0009.bmp")));
    // Without the right to read or enter it, the folder exists but cannot be listed.
    QFile::setPermissions(m_dir.filePath("locked"), QFileDevice::WriteOwner);
    QCOMPARE(OpenTarget::resolve(m_dir.filePath("locked")).reason,
        QStringLiteral("The folder %1 cannot be read.").arg(m_dir.filePath("locked")));
    // The rights are given back so that the temporary folder can be deleted after the run.
    QFile::setPermissions(m_dir.filePath("locked"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Only shots below the folder count. "flat" has a shot at its top and still gives false; "card"
// has its shot in DCIM/100IR and gives true.
void tst_ComfortLogic::subFoldersHoldShots_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("expected");
    QTest::newRow("a card's root") << "card" << true;
    QTest::newRow("shots at the top only") << "flat" << false;
    QTest::newRow("empty sub-folders") << "empty" << false;
    QTest::newRow("too deep to look") << "deep" << false;
    QTest::newRow("a link to a card is not followed") << "linked" << false;
    QTest::newRow("not there") << "nothing" << false;
}

void tst_ComfortLogic::subFoldersHoldShots()
{
    QFETCH(QString, folder);
    QFETCH(bool, expected);
    QCOMPARE(OpenTarget::subFoldersHoldShots(m_dir.filePath(folder)), expected);
}

// The expected text starts with a header line in every row, with cells parted by tabs and lines
// ended by a line break.
void tst_ComfortLogic::copyRows_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("expected");
    const QString header = QStringLiteral("Name\tType\tHigh\n");
    // An empty selection means the whole table, not an empty copy.
    QTest::newRow("none selected: all")
        << QList<int>() << header + "S1\tDot\t35.3\nS2\tLine\t-1.0\nS3\tCircle\t20.5\n";
    QTest::newRow("one") << QList<int> { 1 } << header + "S2\tLine\t-1.0\n";
    // The selection 2, 0, 2 gives row 0 and then row 2: the order of clicking and the repeat do
    // not matter.
    QTest::newRow("table order, once each")
        << QList<int> { 2, 0, 2 } << header + "S1\tDot\t35.3\nS3\tCircle\t20.5\n";
    // Row 7 does not exist in a table of three and is skipped without an error.
    QTest::newRow("rows out of range are passed over")
        << QList<int> { 7, 0 } << header + "S1\tDot\t35.3\n";
}

void tst_ComfortLogic::copyRows()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, expected);
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({ "Name", "Type", "High" });
    // The model takes ownership of the items, so they are not deleted here.
    model.appendRow(
        { new QStandardItem("S1"), new QStandardItem("Dot"), new QStandardItem("35.3") });
    // A tab or a line break inside a cell would split it in the receiving program.
    model.appendRow(
        { new QStandardItem("S2"), new QStandardItem("Li\tne"), new QStandardItem("-1.0") });
    // Back to plain text, since the expected rows contain "Line". Cells with a tab or a line break
    // are checked at the end, on the first row.
    model.item(1, 1)->setText("Line");
    model.appendRow(
        { new QStandardItem("S3"), new QStandardItem("Circle"), new QStandardItem("20.5") });
    QCOMPARE(TableCopy::rows(model, rows), expected);

    // Changed only after the comparison above, which expects "S1". The tab and the line break each
    // become one blank, so the row keeps its three cells on one line.
    model.item(0, 0)->setText("S\t1\nx");
    QVERIFY(TableCopy::rows(model, { 0 }).endsWith("S 1 x\tDot\t35.3\n"));
}

void tst_ComfortLogic::copyLabelValues()
{
    // The colon and the blank that end a label on screen are removed, so "File name: " is copied
    // as "File name". Unlike copied rows, this text has no header line.
    QCOMPARE(TableCopy::labelValues({ { "File name: ", "IR_0001.bmp" }, { "Model: ", "KX-14" },
                 { "Center temperature: ", "25.3" } }),
        QStringLiteral("File name\tIR_0001.bmp\nModel\tKX-14\nCenter temperature\t25.3\n"));
    QCOMPARE(TableCopy::labelValues({}), QString());
}

void tst_ComfortLogic::windowTexts()
{
    // With no folder open the title has no dash and nothing after the version.
    QCOMPARE(WindowTexts::title(QString()), QStringLiteral("Kelvo v%1").arg(ProgramTexts::version));
    QCOMPARE(WindowTexts::title("DCIM"),
        QStringLiteral("Kelvo v%1 \u2013 DCIM").arg(ProgramTexts::version));
    // The slash at the end must not lead to an empty name. The root folder has no name of its own,
    // so it is shown as "/".
    QCOMPARE(WindowTexts::folderName("/media/card/DCIM/"), QStringLiteral("DCIM"));
    QCOMPARE(WindowTexts::folderName("/"), QStringLiteral("/"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The singular is used for exactly 1; 0 takes the plural.
    QCOMPARE(WindowTexts::shotCount(1, english), QStringLiteral("1 shot"));
    QCOMPARE(WindowTexts::shotCount(31, english), QStringLiteral("31 shots"));
    QCOMPARE(WindowTexts::shotCount(0, english), QStringLiteral("0 shots"));
    // The comma comes from the locale that is passed in.
    QCOMPARE(WindowTexts::shotCount(12000, english), QStringLiteral("12,000 shots"));
    QCOMPARE(WindowTexts::folderStatus(31, "/media/card", english),
        QStringLiteral("31 shots in /media/card"));
}

// Rows hold the name chosen in the dialog and the name that is written. The suffix is added, never
// exchanged.
void tst_ComfortLogic::reportFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "/r/roof"
                               << "/r/roof.pdf";
    QTest::newRow("already .pdf") << "/r/roof.pdf"
                                  << "/r/roof.pdf";
    // The suffix is recognised in capitals and not added a second time.
    QTest::newRow("upper case") << "/r/ROOF.PDF"
                                << "/r/ROOF.PDF";
    // The ".2" belongs to the name, so it must not be taken for a suffix and replaced.
    QTest::newRow("a dot in the name") << "/r/site 3.2"
                                       << "/r/site 3.2.pdf";
    QTest::newRow("another suffix") << "/r/notes.txt"
                                    << "/r/notes.txt.pdf";
    // An empty name means the dialog was cancelled. It has to stay empty, or a file called just
    // ".pdf" would be written.
    QTest::newRow("cancelled") << ""
                               << "";
}

void tst_ComfortLogic::reportFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(ReportFileName::withPdfSuffix(chosen), written);
    // A suggestion, in contrast, replaces the suffix of the shot, but only the last one:
    // "roof.2024.bmp" becomes "roof.2024.pdf".
    QCOMPARE(ReportFileName::suggested("/home/anna/Reports", "IR_0031.bmp"),
        QStringLiteral("/home/anna/Reports/IR_0031.pdf"));
    QCOMPARE(ReportFileName::suggested("/r", "roof.2024.bmp"), QStringLiteral("/r/roof.2024.pdf"));
}

// A button is given by its width with text, its width as an icon and its group. Groups lose their
// texts one after another, starting with 1; buttons of group 0 keep theirs. The expected value is
// the number of steps needed.
void tst_ComfortLogic::toolBarFit_data()
{
    using Button = ToolBarFit::Button;
    QTest::addColumn<QVector<Button>>("buttons");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("steps");

    // Three shape tools (group 1), two other tools (group 2), one that never drops its text,
    // and 20 pixels of margins and spacing. With every text: 20 + 3 * 60 + 2 * 80 + 50 = 410.
    const QVector<Button> bar = { { 60, 30, 1 }, { 60, 30, 1 }, { 60, 30, 1 }, { 80, 30, 2 },
        { 80, 30, 2 }, { 50, 50, 0 } };
    QTest::newRow("every text fits") << bar << 20 << 500 << 0;
    QTest::newRow("exactly fits") << bar << 20 << 410 << 0;
    // Step 1 leaves 20 + 3 * 30 + 2 * 80 + 50 = 320 pixels, so it is enough from 409 down to 320.
    QTest::newRow("one pixel short: the shape tools go first") << bar << 20 << 409 << 1;
    QTest::newRow("shape tools alone suffice") << bar << 20 << 320 << 1;
    // 319 is one less than step 1 needs. Step 2 leaves 20 + 3 * 30 + 2 * 30 + 50 = 220.
    QTest::newRow("then the other tools") << bar << 20 << 319 << 2;
    QTest::newRow("icons alone fit exactly") << bar << 20 << 220 << 2;
    // Nothing is left to drop after step 2, so the answer stays 2 although 220 pixels do not fit
    // into 100.
    QTest::newRow("even icons alone do not fit: the last step") << bar << 20 << 100 << 2;
    // With no group to drop there are no steps, even if the 60 pixels do not fit into 10.
    QTest::newRow("nothing may drop") << QVector<Button> { { 60, 30, 0 } } << 0 << 10 << 0;
    // The widths are 120 at first, 90 after step 1, still 90 after step 2, as no button is in
    // group 2, and 60 after step 3, the first to fit into 80.
    QTest::newRow("a gap in the groups is a step of its own")
        << QVector<Button> { { 60, 30, 1 }, { 60, 30, 3 } } << 0 << 80 << 3;
    QTest::newRow("no buttons") << QVector<Button>() << 0 << 0 << 0;
}

void tst_ComfortLogic::toolBarFit()
{
    QFETCH(QVector<ToolBarFit::Button>, buttons);
    QFETCH(int, fixed);
    QFETCH(int, available);
    QFETCH(int, steps);
    QCOMPARE(ToolBarFit::stepsToFit(buttons, fixed, available), steps);
}

QTEST_GUILESS_MAIN(tst_ComfortLogic)
#include "tst_comfortlogic.moc"
