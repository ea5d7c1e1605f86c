/*
 * Drives the export action of a real window and compares the written PDF, the messages, the
 * remembered folder and the opened URLs with what is expected. Each test has openShot build a
 * window with one picture and two shapes, replaces the save dialog through answerDialog, queues a
 * DialogAnswerer for the message box where one is due, and then triggers the action, which returns
 * after all of these are done. The picture and the URL catcher are shared by the tests, so a test
 * that looks at the URLs clears them first.
 */
#include "apptestsupport.h"
#include "programtexts.h"
#include "pdfreadback.h"
#include "realpluginlib.h"
#include "smalldisk.h"
#include "urlcatcher.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTabWidget>
#include <QtTest>

using namespace AppTest;
using namespace RealPlugins;
using namespace PdfReadback;

// The PDF report exported from the window with the real plug-ins, read back with poppler's tools.
class tst_Export : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test. exportFromTheWindow expects the home folder as its start and
    // cancelledDialog an empty export folder, so nothing may be left from a test that exported
    // earlier.
    void init() { QVERIFY(TestSupport::forgetKeptData()); }
    void exportFromTheWindow();
    void failedExport();
    void fullDiskKeepsTheOldReport();
    void cancelledDialog();
    void nameWithoutSuffix();

private:
    struct DialogCall
    {
        // The members stand in the order of the dialog's parameters, because answerDialog fills
        // them by position.
        QWidget* parent = nullptr;
        QString caption;
        QString folder;
        QString filter;
    };
    // A window on fresh copies of the plug-ins with IR_0001 open and two shapes drawn on it.
    bool openShot(RealLib* lib, std::unique_ptr<Widget>* window);
    // The save dialog answers answer and records how it was asked.
    static void answerDialog(Widget& window, const QString& answer, QVector<DialogCall>* calls)
    {
        // answer is copied, but calls is kept as a pointer, so the vector has to live for as long
        // as an export can be triggered. An empty answer stands for a cancelled dialog. Calling
        // answerDialog again replaces the answer, while the records go on in whichever vector is
        // passed.
        window.setSaveFileDialog([answer, calls](QWidget* parent, const QString& caption,
                                     const QString& folder, const QString& filter) {
            calls->append({ parent, caption, folder, filter });
            return answer;
        });
    }

    // The folder and all in it are removed together with the test object.
    QTemporaryDir m_dir;
    QString m_card;
    UrlCatcher m_urls;
};

void tst_Export::initTestCase()
{
    // The expected texts use a decimal point, as in "27.5"; a German default locale would format
    // numbers with a comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_card = m_dir.filePath(QStringLiteral("card"));
    // The single picture on the card; openShot refuses a list with any other count.
    QVERIFY(ShotWriter::write(QDir(m_card).filePath("IR_0001.bmp"), halvesSpec()));
}


// Reports a failed step through its result, since QVERIFY contains a bare return and does not fit
// a function with a return value. Callers wrap the call in QVERIFY instead.
bool tst_Export::openShot(RealLib* lib, std::unique_ptr<Widget>* window)
{
    if (!lib->isValid())
        return false;
    *window = lib->makeWindow();
    Widget& w = **window;
    if (!w.isBound())
        return false;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.loadFolder(m_card, true);
    auto* list = w.findChild<QListWidget*>("Lister");
    if (list->count() != 1)
        return false;
    list->setCurrentRow(0);
    // Invoked by name through the meta-object, so the slot need not be accessible from here. The
    // row is made current first, and currentFile() below tells whether a shot was really opened.
    QMetaObject::invokeMethod(&w, "on_actView_triggered");
    auto* viewer = qobject_cast<QFrame*>(lib->viewer()->object());
    // qWaitFor keeps events running until the viewer has been laid out wider than 200 pixels or
    // the wait times out. The mouse positions below are worked out from the viewer, so they need
    // its real size.
    if (!w.currentFile() || !QTest::qWaitFor([&] { return viewer->width() > 200; }))
        return false;
    // A dot in the cool half and a rectangle across both halves.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, viewerPoint(viewer, 40, 120));
    w.findChild<QAction*>("actRectangle")->trigger();
    dragOnViewer(viewer, QPoint(100, 100), QPoint(220, 180));
    // One table row per shape. They appear in the report as S1, the dot, and S2, the rectangle.
    return w.findChild<QTableView*>("tblImageSels")->model()->rowCount() == 2;
}

void tst_Export::exportFromTheWindow()
{
    // Declared before the window made from it, and therefore destroyed after it.
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openShot(&lib, &window));
    window->findChild<QPlainTextEdit*>("editRemarks")
        ->setPlainText(QStringLiteral("Roof, north side\nSecond line"));

    QTemporaryDir target;
    const QString celsiusFile = target.filePath(QStringLiteral("celsius.pdf"));
    QVector<DialogCall> calls;
    answerDialog(*window, celsiusFile, &calls);
    m_urls.urls.clear();
    {
        // The answerer lives in a block of its own, so it is gone before a later one is created.
        // Its expectation is queued first because the message box is modal inside trigger().
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        const SeenDialog& box = answerer.seen().at(0);
        QCOMPARE(box.text, QStringLiteral("Data export successful: %1").arg(celsiusFile));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QString());
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    // The dialog: the window as parent, no caption, the shot's name in the home folder while no
    // folder is remembered, PDF files.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).parent, window.get());
    QCOMPARE(calls.at(0).caption, QString());
    QCOMPARE(calls.at(0).folder, QDir::homePath() + QStringLiteral("/IR_0001.pdf"));
    QCOMPARE(calls.at(0).filter, QStringLiteral("PDF file (*.pdf)"));
    // The remembered folder is that of the written file, as an absolute path.
    QCOMPARE(window->preExportDir(), QFileInfo(target.path()).absoluteFilePath());
    // Opened with the system's program for it, after the message.
    QCOMPARE(m_urls.urls, QList<QUrl>({ QUrl::fromLocalFile(celsiusFile) }));

    QCOMPARE(pdfPageCount(celsiusFile), 1);
    const QString page1 = pdfText(celsiusFile, 1);
    // The centre value of 27.5 lies midway between the 20.0 and 35.0 of the two halves. The list
    // holds UTF-8 text, needed for the multiplication sign and the degree sign.
    for (const char* text : { "Photo information", "Camera model:", "Date/Time:", "File name:",
             "IR_0001.bmp", "File size:", "225.6 KB", "Dimensions:", "320\u00d7240",
             "Resolution:", "120\u00d7160", "Unit:", "\u2103", "Emissivity:", "0.95",
             "Center temperature:", "27.5", "Average temperature:", "High temperature:", "35.0",
             "Low temperature:", "20.0", "Remarks", "Roof, north side", "Second line",
             "Page 1 of 1", "Kelvo 1.03" })
        QVERIFY2(page1.contains(QString::fromUtf8(text)), qPrintable(page1 + text));
    // The camera's model, never the program's name, where a customer reads the model.
    QVERIFY(!page1.contains(QRegularExpression(QStringLiteral("Model:\\s+Kelvo"))));
    // The colour scale under the picture: the display range's ends, 0 and 255, in the unit.
    QVERIFY2(
        page1.contains(QRegularExpression(QStringLiteral("^\\s*20\\.0\u2103\\s+35\\.0\u2103\\s*$"),
            QRegularExpression::MultilineOption)),
        qPrintable(page1));
    QCOMPARE(pdfInfoField(celsiusFile, "Title"), QStringLiteral("IR_0001.bmp"));
    // Taken from the constant, unlike the "Kelvo 1.03" that is spelled out in the page texts
    // above.
    QCOMPARE(pdfInfoField(celsiusFile, "Creator"),
        QStringLiteral("Kelvo %1").arg(ProgramTexts::version));

    // The report has a single page, so the measurements are looked for in the same text as the
    // photo information.
    const QString page2 = page1;
    for (const char* text :
        { "IR_0001.bmp", "Measurements (\u2103)", "Name", "Type", "High", "Low", "Avg" })
        QVERIFY2(page2.contains(QString::fromUtf8(text)), qPrintable(page2 + text));
    // The number of spaces between columns depends on the text extraction, hence \s+. A dot covers
    // one spot, so high, low and average are equal.
    QVERIFY2(page2.contains(
                 QRegularExpression(QStringLiteral("S1\\s+Dot\\s+20\\.0\\s+20\\.0\\s+20\\.0"))),
        qPrintable(page2));
    // The rectangle lies across both halves and so has both extremes. Its average depends on the
    // share of each half, so only the form of the number is checked.
    QVERIFY2(page2.contains(QRegularExpression(
                 QStringLiteral("S2\\s+Rectangle\\s+35\\.0\\s+20\\.0\\s+\\d\\d\\.\\d"))),
        qPrintable(page2));

    // In Fahrenheit, into another folder: the dialog starts where the last report went.
    window->findChild<QComboBox*>("cbUnit")->setCurrentIndex(1);
    QTemporaryDir second;
    const QString fahrenheitFile = second.filePath(QStringLiteral("fahrenheit.pdf"));
    // The same vector is passed again, so the second call is recorded at index 1.
    answerDialog(*window, fahrenheitFile, &calls);
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
    }
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(1).folder,
        QFileInfo(target.path()).absoluteFilePath() + QStringLiteral("/IR_0001.pdf"));
    QCOMPARE(window->preExportDir(), QFileInfo(second.path()).absoluteFilePath());
    const QString fahrenheit1 = pdfText(fahrenheitFile, 1);
    // The Celsius values converted: 27.5 * 9 / 5 + 32 = 81.5, 35.0 gives 95.0 and 20.0 gives 68.0.
    for (const char* text : { "\u2109", "81.5", "95.0", "68.0", "68.0\u2109", "95.0\u2109" })
        QVERIFY2(fahrenheit1.contains(QString::fromUtf8(text)), qPrintable(fahrenheit1 + text));
    const QString fahrenheit2 = fahrenheit1;
    QVERIFY2(fahrenheit2.contains(QStringLiteral("Measurements (\u2109)")), qPrintable(fahrenheit2));
    QVERIFY2(fahrenheit2.contains(
                 QRegularExpression(QStringLiteral("S1\\s+Dot\\s+68\\.0\\s+68\\.0\\s+68\\.0"))),
        qPrintable(fahrenheit2));
}

void tst_Export::failedExport()
{
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openShot(&lib, &window));

    // First a good export, so there is a remembered folder to keep.
    QTemporaryDir good;
    QVector<DialogCall> calls;
    answerDialog(*window, good.filePath(QStringLiteral("good.pdf")), &calls);
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
    }
    const QString remembered = window->preExportDir();
    QCOMPARE(remembered, QFileInfo(good.path()).absoluteFilePath());

    // A folder that cannot be written, for any user: its path runs through a file.
    QTemporaryDir bad;
    // Opening for writing creates the file. A path that goes on below a regular file fails even
    // for root, whom missing permissions would not stop.
    QFile blocker(bad.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString badFile = bad.filePath(QStringLiteral("not-a-folder/report.pdf"));
    answerDialog(*window, badFile, &calls);
    // Drops whatever the good export opened, so that the check below speaks for the failed one
    // alone.
    m_urls.urls.clear();
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        const SeenDialog& box = answerer.seen().at(0);
        QCOMPARE(box.text, QStringLiteral("Data export failed."));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QString());
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    // A failed export must not move the remembered folder to the place that could not be written.
    QCOMPARE(window->preExportDir(), remembered);
    QVERIFY(m_urls.urls.isEmpty());
    QVERIFY(!QFileInfo::exists(badFile));
}

void tst_Export::fullDiskKeepsTheOldReport()
{
    SmallDisk disk(2048);
    // Without a mounted disk the test is skipped with the reason given, not failed.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openShot(&lib, &window));
    const QString target = disk.path() + QStringLiteral("/report.pdf");
    QVector<DialogCall> calls;
    answerDialog(*window, target, &calls);
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().at(0).text, QStringLiteral("Data export successful: %1").arg(target));
    }
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray good = old.readAll();
    old.close();
    // The room left below is half of this size, so this floor keeps it above 4 KB: the new report
    // can be begun but not finished.
    QVERIFY(good.size() > 8 * 1024);

    // Room for half of the report: the disk fills while the new one is written over it.
    QVERIFY(disk.leaveFree(good.size() / 2));
    // Other remarks make the new report differ from the old one, so a replaced file would show up
    // in the byte comparison.
    window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText(QStringLiteral("Second try"));
    m_urls.urls.clear();
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        const SeenDialog& box = answerer.seen().at(0);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QStringLiteral("Data export failed."));
        // The system's own wording for ENOSPC is passed on to the user.
        QCOMPARE(box.informativeText, QStringLiteral("No space left on device"));
    }
    QVERIFY(m_urls.urls.isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), good);
    // Hidden files are listed too, so a temporary file left behind by the failed export would be
    // found. The filler belongs to the small disk.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({ QStringLiteral(".filler"), QStringLiteral("report.pdf") }));
}

void tst_Export::cancelledDialog()
{
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openShot(&lib, &window));
    QVector<DialogCall> calls;
    answerDialog(*window, QString(), &calls);
    m_urls.urls.clear();
    // Compared with the same listing after the export, to show that cancelling creates no file
    // there.
    const QStringList before
        = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        DialogAnswerer answerer;
        window->findChild<QAction*>("actionExport")->trigger();
        // Anything shown would have been modal inside the export, and answered there.
        QVERIFY(answerer.seen().isEmpty());
    }
    // Proves that the export got as far as the dialog; otherwise the checks that nothing happened
    // would pass for an action that did nothing.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(window->preExportDir(), QString());
    QVERIFY(m_urls.urls.isEmpty());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void tst_Export::nameWithoutSuffix()
{
    RealLib lib;
    std::unique_ptr<Widget> window;
    QVERIFY(openShot(&lib, &window));
    QTemporaryDir target;
    QVector<DialogCall> calls;

    // A name typed without ".pdf" gets it, and the message names the written file.
    answerDialog(*window, target.filePath(QStringLiteral("roof")), &calls);
    const QString written = target.filePath(QStringLiteral("roof.pdf"));
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().at(0).text,
            QStringLiteral("Data export successful: %1").arg(written));
    }
    QCOMPARE(pdfPageCount(written), 1);
    // The suffix is added to the name, and no second file is left under the name as typed.
    QVERIFY(!QFileInfo::exists(target.filePath(QStringLiteral("roof"))));

    // The dialog asked about "roof" only: replacing roof.pdf is asked, and No keeps it.
    const QByteArray before = [&] {
        QFile file(written);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::No));
        // The save dialog still answers "roof", so the export arrives at the existing roof.pdf
        // again.
        window->findChild<QAction*>("actionExport")->trigger();
        // The question is the only box: after No there is neither a success nor a failure message.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().at(0).text,
            QStringLiteral("%1 already exists. Do you want to replace it?").arg(written));
    }
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_MAIN(tst_Export)
#include "tst_export.moc"
