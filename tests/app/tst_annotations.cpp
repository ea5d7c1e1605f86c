#include "apptestsupport.h"
#include "pdfreadback.h"
#include "realpluginlib.h"
#include "urlcatcher.h"

#include "selmodel.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

using namespace AppTest;
using namespace RealPlugins;
using namespace PdfReadback;

namespace {
// What a tool wrote; empty when it failed.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QByteArray output;
    return runTool(program, arguments, &output) ? QString::fromUtf8(output) : QString();
}

// The boxes (in points) of the words of page 1 that match pattern.
QVector<QRectF> wordBoxes(const QString& pdf, const QRegularExpression& pattern)
{
    QVector<QRectF> boxes;
    for (const Word& word : pdfWords(pdf, 1)) {
        if (pattern.match(word.text).hasMatch())
            boxes.append(word.box);
    }
    return boxes;
}

// Chooses a palette in the settings, as the user does.
void choosePalette(QMainWindow* window, const QString& name)
{
    auto* box = window->findChild<QComboBox*>("cbPalette");
    const int index = box->findData(name);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QString shownPalette(QMainWindow* window)
{
    return window->findChild<QComboBox*>("cbPalette")->currentData().toString();
}

}

// Each shot's annotations in the real window with the real plug-ins and real files: they
// survive leaving the shot, restarting the program and copying the card elsewhere, and a kept
// file that is damaged or newer is handled without losing anything.
class tst_Annotations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QVERIFY(TestSupport::forgetKeptData()); }
    void survivesLeavingTheShot();
    void survivesRestartAndCopiedCard();
    void damagedAndNewerFiles();
    void failedSave();
    void reportOfSelection();
    void viewKeptPerShot();
    void nothingIsWrittenIntoTheCard();
    void lookingAndReportingKeepsWorkAsItIs();

private:
    using Session = WindowSession;
    bool start(Session* session, const QString& card);
    bool open(Session& session, const QString& name);
    static QStringList rows(const Session& session);
    static QString remark(const Session& session);
    static QString keyOf(const QString& path);
    static QStringList filesUnder(const QString& folder);

    QTemporaryDir m_dir;
    QString m_card;
};

void tst_Annotations::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_card = m_dir.filePath("card");
    const QDateTime time(QDate(2026, 4, 17), QTime(10, 0));
    QVERIFY(writeShot(m_card, "IR_0001.bmp", halvesSpec(), time));
    QVERIFY(writeShot(m_card, "IR_0002.bmp", uniformSpec(85), time.addSecs(60)));
}

bool tst_Annotations::start(Session* session, const QString& card)
{
    if (!session->start())
        return false;
    session->window->loadFolder(card, true);
    return true;
}

bool tst_Annotations::open(Session& session, const QString& name)
{
    auto* list = session.window->findChild<QListWidget*>("Lister");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().contains(name)) {
            list->setCurrentRow(row);
            QMetaObject::invokeMethod(session.window.get(), "on_actView_triggered");
            return session.window->currentFile()
                && session.window->currentFile()->fileInfo().fileName() == name
                && QTest::qWaitFor([&] { return session.viewer->width() > 200; });
        }
    }
    return false;
}

// The measurement table as text: "name kind high low avg" per row.
QStringList tst_Annotations::rows(const Session& session)
{
    const QAbstractItemModel* model
        = session.window->findChild<QTableView*>("tblImageSels")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(' '));
    }
    return rows;
}

QString tst_Annotations::remark(const Session& session)
{
    return session.window->findChild<QPlainTextEdit*>("editRemarks")->toPlainText();
}

QString tst_Annotations::keyOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(
               QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                                          : QString();
}

QStringList tst_Annotations::filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

void tst_Annotations::survivesLeavingTheShot()
{
    Session s;
    QVERIFY(start(&s, m_card));
    QVERIFY(open(s, "IR_0001.bmp"));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    s.window->findChild<QAction*>("actRectangle")->trigger();
    dragOnViewer(s.viewer, QPoint(100, 100), QPoint(220, 180));
    s.window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText("Roof, north side");
    IImagePlate2* plate = s.lib->plate2();
    QVERIFY(plate);
    plate->showRange(10, 200);
    const QStringList first = rows(s);
    QCOMPARE(first.size(), 2);
    QVERIFY2(first.at(0).startsWith("S1 Dot 20.0"), qPrintable(first.join('\n')));
    QVERIFY2(first.at(1).startsWith("S2 Rectangle 35.0 20.0"), qPrintable(first.join('\n')));
    const QPixmap shownBefore = s.lib->viewer()->viewPixmap();

    // The next shot opens with nothing of the first: no rows, an empty remark.
    QVERIFY(open(s, "IR_0002.bmp"));
    QVERIFY(rows(s).isEmpty());
    QCOMPARE(remark(s), QString());
    s.window->findChild<QAction*>("actCircle")->trigger();
    dragOnViewer(s.viewer, QPoint(160, 120), QPoint(170, 120));
    QCOMPARE(rows(s).size(), 1);

    // Back on the first shot: its shapes with their names and values, its remark, its range.
    QVERIFY(open(s, "IR_0001.bmp"));
    QCOMPARE(rows(s), first);
    QCOMPARE(remark(s), QStringLiteral("Roof, north side"));
    QCOMPARE(s.lib->viewer()->viewPixmap().toImage(), shownBefore.toImage());
    // Numbering goes on from the kept names; a removed shape stays removed.
    s.window->findChild<QAction*>("actDot")->trigger();
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 300, 20));
    QVERIFY(rows(s).last().startsWith("S3 Dot 35.0"));
    s.lib->viewer()->selectShape(s.lib->viewer()->shapes().first());
    s.lib->viewer()->removeSelectedShape();
    QVERIFY(open(s, "IR_0002.bmp"));
    QCOMPARE(rows(s).size(), 1);
    QVERIFY(rows(s).first().startsWith("S1 Circle"));
    QVERIFY(open(s, "IR_0001.bmp"));
    QCOMPARE(rows(s), QStringList({ first.at(1), rows(s).last() }));
    QVERIFY(rows(s).last().startsWith("S3 Dot"));
}

void tst_Annotations::survivesRestartAndCopiedCard()
{
    const QStringList cardBefore = filesUnder(m_card);
    QStringList kept;
    QString folder;
    {
        Session s;
        QVERIFY(start(&s, m_card));
        QVERIFY(open(s, "IR_0002.bmp"));
        s.window->findChild<QAction*>("actLine")->trigger();
        dragOnViewer(s.viewer, QPoint(10, 10), QPoint(300, 200));
        s.window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText("Wall\nsecond line");
        kept = rows(s);
        folder = s.window->annotationFolder();
        QVERIFY(s.window->close()); // closing keeps the shown shot's annotations
    }
    // One small file named after the shot's content, in the user's data folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
        QStringList { keyOf(QDir(m_card).filePath("IR_0002.bmp")) + ".json" });
    QCOMPARE(folder, QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/kelvo/annotations");
    // Nothing was written onto the card.
    QCOMPARE(filesUnder(m_card), cardBefore);

    // Restarted: the shot opens as it was left.
    {
        Session s;
        QVERIFY(start(&s, m_card));
        QVERIFY(open(s, "IR_0002.bmp"));
        QCOMPARE(rows(s), kept);
        QCOMPARE(remark(s), QStringLiteral("Wall\nsecond line"));
    }
    // The card copied to another folder, the shot under another name: still its annotations.
    QTemporaryDir copy;
    QVERIFY(QFile::copy(QDir(m_card).filePath("IR_0002.bmp"), copy.filePath("IR_9999.bmp")));
    {
        Session s;
        QVERIFY(start(&s, copy.path()));
        QVERIFY(open(s, "IR_9999.bmp"));
        QCOMPARE(rows(s), kept);
        QCOMPARE(remark(s), QStringLiteral("Wall\nsecond line"));
    }
}

void tst_Annotations::damagedAndNewerFiles()
{
    Session s;
    QVERIFY(start(&s, m_card));
    const QString folder = s.window->annotationFolder();
    QVERIFY(QDir().mkpath(folder));
    const QString damaged = folder + '/' + keyOf(QDir(m_card).filePath("IR_0001.bmp")) + ".json";
    const QString newer = folder + '/' + keyOf(QDir(m_card).filePath("IR_0002.bmp")) + ".json";
    const QByteArray newerBytes = R"({"format": "kelvo-annotations", "version": 7, "shapes": []})";
    for (const auto& [path, bytes] :
        { std::pair<QString, QByteArray> { damaged, "{\"format\": \"kelvo-annot" },
            std::pair<QString, QByteArray> { newer, newerBytes } }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A damaged file: the shot opens empty and read-only, and the status bar says why.
    QVERIFY(open(s, "IR_0001.bmp"));
    QVERIFY(rows(s).isEmpty());
    const QString message = s.window->statusBar()->currentMessage();
    QVERIFY2(message.contains("IR_0001.bmp") && message.contains("could not be read"),
        qPrintable(message));
    auto* notice = s.window->findChild<QLabel*>("keptFileNotice");
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(notice->text().contains("Read-only"), qPrintable(notice->text()));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));

    // A newer format: shown as nothing, and left exactly as it is.
    QVERIFY(open(s, "IR_0002.bmp"));
    QVERIFY(s.window->statusBar()->currentMessage().contains("newer version"));
    QVERIFY(notice->isVisible());
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    QVERIFY(open(s, "IR_0001.bmp"));
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    QCOMPARE(bytesOf(newer), newerBytes);
    // Nor was the damaged file overwritten by the shape put on it.
    QCOMPARE(bytesOf(damaged), QByteArray("{\"format\": \"kelvo-annot"));
    QVERIFY(rows(s).isEmpty());

    // Starting over keeps the old file aside; the work on the shot is kept again.
    QToolButton* startOver = nullptr;
    for (QToolButton* button : s.window->statusBar()->findChildren<QToolButton*>()) {
        if (button->text().startsWith("Start over"))
            startOver = button;
    }
    QVERIFY(startOver && startOver->isVisible());
    QTest::mouseClick(startOver, Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    QCOMPARE(bytesOf(damaged + ".damaged"), QByteArray("{\"format\": \"kelvo-annot"));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    QVERIFY(open(s, "IR_0002.bmp"));
    QVERIFY(open(s, "IR_0001.bmp"));
    QCOMPARE(rows(s).size(), 1);
    QVERIFY(rows(s).first().startsWith("S1 Dot 20.0"));
}

void tst_Annotations::failedSave()
{
    // The store's folder cannot be made (a file stands in its way): leaving the shot says so
    // in the status bar, and the program goes on.
    Session s;
    QVERIFY(start(&s, m_card));
    const QString folder = s.window->annotationFolder();
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(open(s, "IR_0001.bmp"));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    QVERIFY(open(s, "IR_0002.bmp"));
    const QString message = s.window->statusBar()->currentMessage();
    QVERIFY2(message.contains("IR_0001.bmp") && message.contains("could not be saved")
            && message.contains("Not a directory"),
        qPrintable(message));
    QVERIFY(QFileInfo(folder).isFile());
}

void tst_Annotations::reportOfSelection()
{
    Session s;
    QVERIFY(start(&s, m_card));
    // IR_0001: two shapes and a remark; IR_0002: a remark only.
    QVERIFY(open(s, "IR_0001.bmp"));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    s.window->findChild<QAction*>("actRectangle")->trigger();
    dragOnViewer(s.viewer, QPoint(100, 100), QPoint(220, 180));
    s.window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText("First shot remark");
    choosePalette(s.window.get(), "rainbow");
    const QStringList firstRows = rows(s);
    QVERIFY(open(s, "IR_0002.bmp"));
    choosePalette(s.window.get(), "whitehot");
    s.window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText("Second shot remark");
    s.window->findChild<QAction*>("actLine")->trigger();
    dragOnViewer(s.viewer, QPoint(10, 10), QPoint(300, 200));
    const QStringList secondRows = rows(s);

    // Both rows of the detail table selected, as Ctrl+click does; the list shows the newest
    // shot (IR_0002) first.
    s.window->findChild<QAction*>("actImageShowList")->trigger();
    auto* table = s.window->findChild<QTableWidget*>("Lister2");
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    table->selectAll();
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);

    QTemporaryDir target;
    const QString pdf = target.filePath("selection.pdf");
    s.window->setSaveFileDialog(
        [&pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
    UrlCatcher urls;
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        s.window->findChild<QAction*>("actReportSelection")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().at(0).text, QStringLiteral("Data export successful: %1").arg(pdf));
    }
    QCOMPARE(urls.urls, QList<QUrl> { QUrl::fromLocalFile(pdf) });

    // A cover, then IR_0002 and IR_0001, each on a page of its own with its table.
    QVERIFY(toolOutput("pdfinfo", { pdf }).contains(QRegularExpression("Pages:\\s+3\\n")));
    QVERIFY(toolOutput("pdfinfo", { pdf }).contains("Photo report of 2 shots"));
    const QStringList names = { "IR_0002.bmp", "IR_0001.bmp" };
    for (int page = 2; page <= 3; ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(text.contains(names.at(page - 2)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Page %1 of 3").arg(page)), qPrintable(text));
    }
    QVERIFY(pdfText(pdf, 2).contains("Second shot remark"));
    QVERIFY(!pdfText(pdf, 2).contains("First shot remark"));
    QVERIFY(pdfText(pdf, 3).contains("First shot remark"));
    const auto tableHas = [](const QString& page, const QString& row) {
        return page.contains(QRegularExpression(
            "^\\s*" + row.split(' ').join("\\s+") + "\\s*$", QRegularExpression::MultilineOption));
    };
    QVERIFY(tableHas(pdfText(pdf, 2), secondRows.at(0)));
    QVERIFY(tableHas(pdfText(pdf, 3), firstRows.at(0)));
    QVERIFY(tableHas(pdfText(pdf, 3), firstRows.at(1)));

    // Each shot in its own kept palette: IR_0001's cold half blue in the rainbow, IR_0002 in
    // greys.
    const auto bluePixels = [&pdf, &target](int page) {
        const QString prefix = target.filePath(QStringLiteral("page%1").arg(page));
        runTool("pdftoppm",
            { "-r", "36", "-f", QString::number(page), "-l", QString::number(page), "-png",
                "-singlefile", pdf, prefix });
        const QImage image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 ? 1 : 0;
            }
        }
        return count;
    };
    QCOMPARE(bluePixels(2), 0);
    QVERIFY(bluePixels(3) > 1000);

    // The window shows what it showed before: IR_0002 with its line.
    QCOMPARE(s.window->currentFile()->fileInfo().fileName(), QStringLiteral("IR_0002.bmp"));
    QCOMPARE(rows(s), secondRows);
    QCOMPARE(remark(s), QStringLiteral("Second shot remark"));
    QCOMPARE(shownPalette(s.window.get()), QStringLiteral("whitehot"));
    QCOMPARE(s.viewer->property("paletteName").toString(), QStringLiteral("whitehot"));
}

void tst_Annotations::viewKeptPerShot()
{
    // IR_0001 is 20 ℃ on the left half and 35 ℃ on the right. Its work: a dot on the left, a
    // rectangle on the right as the ΔT reference, the grey palette and an isotherm from 30 ℃
    // typed in the analysis panel.
    const auto isothermOf = [](const Session& s) { return s.lib->viewer2()->isothermRecord(); };
    QStringList shownRows;
    {
        Session s;
        QVERIFY(start(&s, m_card));
        QVERIFY(open(s, "IR_0001.bmp"));
        QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
        s.window->findChild<QAction*>("actRectangle")->trigger();
        dragOnViewer(s.viewer, QPoint(200, 60), QPoint(300, 180));
        choosePalette(s.window.get(), "whitehot");
        QWidget* panel = s.lib->viewer2()->analysisPanel();
        QVERIFY(panel);
        auto* mode = panel->findChild<QComboBox*>("isothermMode");
        auto* low = panel->findChild<QLineEdit*>("isothermLow");
        low->setText(QLocale().toString(30.0, 'f', 1));
        emit low->editingFinished();
        mode->setCurrentIndex(mode->findData(1)); // Above
        auto* table = s.window->findChild<QTableView*>("tblImageSels");
        auto* model = qobject_cast<SelModel*>(table->model());
        QVERIFY(model);
        model->setReference(s.lib->viewer()->shapes().at(1));
        shownRows = rows(s);
        QCOMPARE(model->columnCount(), 6);

        // Another shot, looked at in other settings, keeps nothing of them.
        QVERIFY(open(s, "IR_0002.bmp"));
        choosePalette(s.window.get(), "camera");
        mode->setCurrentIndex(mode->findData(0)); // Off
        QVERIFY(rows(s).isEmpty());

        // Back on the first shot: its palette, its isotherm (the panel shows it) and reference.
        QVERIFY(open(s, "IR_0001.bmp"));
        QCOMPARE(shownPalette(s.window.get()), QStringLiteral("whitehot"));
        QCOMPARE(s.viewer->property("paletteName").toString(), QStringLiteral("whitehot"));
        QCOMPARE(mode->currentData().toInt(), 1);
        QCOMPARE(low->text(), QLocale().toString(30.0, 'f', 1));
        QCOMPARE(rows(s), shownRows);

        // The report of the shot: the isotherm's pixels on the picture's right half and its
        // band on the scale, read back from the PDF's pixels.
        QTemporaryDir target;
        const QString pdf = target.filePath("report.pdf");
        s.window->setSaveFileDialog(
            [&pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
        UrlCatcher urls;
        {
            DialogAnswerer answerer;
            answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
            s.window->findChild<QAction*>("actionExport")->trigger();
            QCOMPARE(answerer.seen().size(), 1);
        }
        runTool("pdftoppm",
            { "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                target.filePath("page") });
        const QImage page
            = QImage(target.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        const QVector<QRectF> labels = wordBoxes(pdf, QRegularExpression("^-?\\d+\\.\\d℃$"));
        QCOMPARE(labels.size(), 2); // the scale's two ends
        // The scale stands right under the picture: from its labels' middle down.
        const int scaleTop = int(labels.first().center().y());
        const int scaleBottom = int(labels.first().bottom()) + 2;
        const QRectF remark = wordBoxes(pdf, QRegularExpression("^Remarks$")).value(0);
        const auto isIsotherm // the default magenta
            = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) > 200; };
        int leftInside = 0;
        int rightInside = 0;
        for (int y = int(remark.bottom()) + 20; y < scaleTop; ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (isIsotherm(page.pixel(x, y)))
                    ++(x < page.width() / 2 ? leftInside : rightInside);
            }
        }
        QCOMPARE(leftInside, 0);
        QVERIFY2(rightInside > 5000, qPrintable(QString::number(rightInside)));
        // 30 ℃ lies two thirds up the range of 20 to 35 ℃: the band covers the bar's last third.
        int bandLeft = page.width();
        for (int y = scaleTop; y <= scaleBottom; ++y) {
            for (int x = int(labels.first().right()); x < int(labels.last().left()); ++x) {
                if (isIsotherm(page.pixel(x, y)))
                    bandLeft = std::min(bandLeft, x);
            }
        }
        const double barLeft = labels.first().right();
        const double barRight = labels.last().left();
        const double from = (bandLeft - barLeft) / (barRight - barLeft);
        QVERIFY2(from > 0.6 && from < 0.72, qPrintable(QString::number(from)));
        QVERIFY(s.window->close());
    }

    // Restarted: the shot opens in its kept palette and isotherm, with its reference.
    {
        Session s;
        QVERIFY(start(&s, m_card));
        QVERIFY(open(s, "IR_0001.bmp"));
        QCOMPARE(shownPalette(s.window.get()), QStringLiteral("whitehot"));
        QCOMPARE(s.viewer->property("paletteName").toString(), QStringLiteral("whitehot"));
        QCOMPARE(isothermOf(s).mode, IsothermRecord::Mode::Above);
        QCOMPARE(isothermOf(s).lowC, 30.0);
        QCOMPARE(rows(s), shownRows);

        // A file of an earlier version, without "view", opens as before: the viewer's palette
        // and isotherm stay as they are.
        const QString older = s.window->annotationFolder() + '/'
            + keyOf(QDir(m_card).filePath("IR_0002.bmp")) + ".json";
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "kelvo-annotations", "version": 1, "nameCounter": 1,
            "displayRange": {"low": 0, "high": 255},
            "shapes": [{"kind": "Dot", "name": "S1", "at": [5, 5]}]})");
        file.close();
        choosePalette(s.window.get(), "blackhot");
        QVERIFY(open(s, "IR_0002.bmp"));
        QCOMPARE(rows(s).size(), 1);
        QCOMPARE(shownPalette(s.window.get()), QStringLiteral("blackhot"));
        QCOMPARE(isothermOf(s).mode, IsothermRecord::Mode::Above);
    }
}

void tst_Annotations::nothingIsWrittenIntoTheCard()
{
    // Started in the card's folder with relative XDG folders, as a careless desktop entry
    // might: they are ignored, and working on the shots and closing write nothing onto the card.
    QTemporaryDir copy;
    const QString card = copy.filePath("card");
    QVERIFY(QDir().mkpath(card));
    for (const QString& name : { QString("IR_0001.bmp"), QString("IR_0002.bmp") })
        QVERIFY(QFile::copy(QDir(m_card).filePath(name), QDir(card).filePath(name)));
    const QStringList before = filesUnder(card);
    const QString startedIn = QDir::currentPath();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(startedIn);
        qputenv("XDG_DATA_HOME", dataHome);
        qunsetenv("XDG_CONFIG_HOME");
    });
    QVERIFY(QDir::setCurrent(card));
    qputenv("XDG_DATA_HOME", "kept");
    qputenv("XDG_CONFIG_HOME", ".");
    {
        Session s;
        QVERIFY(start(&s, card));
        QVERIFY(open(s, "IR_0001.bmp"));
        QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
        s.window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText("on the card?");
        QVERIFY(open(s, "IR_0002.bmp"));
        s.window->close();
    }
    QCOMPARE(filesUnder(card), before);
}

void tst_Annotations::lookingAndReportingKeepsWorkAsItIs()
{
    // IR_0001 kept in the rainbow with an isotherm above 30 ℃; IR_0002 (a remark) in white hot
    // with the isotherm off, which the window still shows when the report starts.
    Session s;
    QVERIFY(start(&s, m_card));
    QWidget* panel = s.lib->viewer2()->analysisPanel();
    QVERIFY(panel);
    auto* mode = panel->findChild<QComboBox*>("isothermMode");
    auto* low = panel->findChild<QLineEdit*>("isothermLow");
    QVERIFY(open(s, "IR_0001.bmp"));
    QTest::mouseClick(s.viewer, Qt::LeftButton, {}, viewerPoint(s.viewer, 40, 120));
    choosePalette(s.window.get(), "rainbow");
    low->setText(QLocale().toString(30.0, 'f', 1));
    emit low->editingFinished();
    mode->setCurrentIndex(mode->findData(1)); // Above
    QVERIFY(open(s, "IR_0002.bmp"));
    s.window->findChild<QPlainTextEdit*>("editRemarks")->setPlainText("Second shot remark");
    choosePalette(s.window.get(), "whitehot");
    mode->setCurrentIndex(mode->findData(0)); // Off
    QVERIFY(open(s, "IR_0001.bmp"));
    QVERIFY(open(s, "IR_0002.bmp"));

    // Each kept file, dated back, so that any write shows in its time as well as its bytes.
    const QDateTime longAgo(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    QStringList paths;
    QList<QByteArray> kept;
    for (const QString shot : { "IR_0001.bmp", "IR_0002.bmp" }) {
        paths.append(
            s.window->annotationFolder() + '/' + keyOf(QDir(m_card).filePath(shot)) + ".json");
        QFile file(paths.last());
        QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(paths.last()));
        kept.append(file.readAll());
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    const QJsonObject firstView
        = QJsonDocument::fromJson(kept.at(0)).object().value("view").toObject();
    QCOMPARE(firstView.value("palette").toString(), QStringLiteral("rainbow"));
    QCOMPARE(firstView.value("isotherm").toObject().value("mode").toString(),
        QStringLiteral("above"));
    const auto unchanged = [&](const char* after) {
        for (int i = 0; i < paths.size(); ++i) {
            QFile file(paths.at(i));
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != kept.at(i)
                || QFileInfo(paths.at(i)).lastModified() != longAgo) {
                qWarning("%s rewritten after %s", qPrintable(paths.at(i)), after);
                return false;
            }
        }
        return true;
    };

    // Stepping through the shots without changing anything.
    QVERIFY(open(s, "IR_0001.bmp"));
    QVERIFY(open(s, "IR_0002.bmp"));
    QVERIFY(open(s, "IR_0001.bmp"));
    QVERIFY(unchanged("stepping"));

    // The report of the shown shot.
    QTemporaryDir target;
    QString pdf = target.filePath("one.pdf");
    s.window->setSaveFileDialog(
        [&pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
    UrlCatcher urls;
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        s.window->findChild<QAction*>("actionExport")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
    }
    QVERIFY(QFileInfo(pdf).isFile());
    QVERIFY(unchanged("the report of one shot"));

    // The report of both, started on IR_0002 in white hot without an isotherm.
    QVERIFY(open(s, "IR_0002.bmp"));
    QCOMPARE(mode->currentData().toInt(), 0);
    s.window->findChild<QAction*>("actImageShowList")->trigger();
    s.window->findChild<QTableWidget*>("Lister2")->selectAll();
    pdf = target.filePath("selection.pdf");
    {
        DialogAnswerer answerer;
        answerer.expect(DialogAnswerer::click(QMessageBox::Ok));
        s.window->findChild<QAction*>("actReportSelection")->trigger();
        QCOMPARE(answerer.seen().size(), 1);
    }
    QVERIFY(toolOutput("pdfinfo", { pdf }).contains("Photo report of 2 shots"));
    QVERIFY(unchanged("the report of a selection"));
    QVERIFY(s.window->close());
    QVERIFY(unchanged("closing"));
}

QTEST_MAIN(tst_Annotations)
#include "tst_annotations.moc"
