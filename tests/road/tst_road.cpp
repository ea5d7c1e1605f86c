#include "diplaythumbnailthread.h"
#include "pluginbinder.h"
#include "pluginlibrary.h"
#include "privatedatahome.h"
#include "urlcatcher.h"
#include "widget.h"

#include "iimagelister.h"
#include "iimageviewer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Answers the message boxes that come up, also inside the nested loop of a modal box, with Ok,
// and records their texts.
class MessageAnswerer : public QObject
{
public:
    MessageAnswerer() { schedule(); }
    ~MessageAnswerer() override { m_stopped = true; }
    QStringList texts;

private:
    void schedule()
    {
        QTimer::singleShot(10, this, [this] { poll(); });
    }
    void poll()
    {
        if (m_stopped)
            return;
        schedule();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || m_answered.contains(box))
            return;
        m_answered.append(box);
        texts.append(box->text());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
    QVector<QPointer<QMessageBox>> m_answered;
    bool m_stopped = false;
};

// Low, high and average of temps over pixels, added in the order given.
struct Expected
{
    QString high;
    QString low;
    QString average;
};

Expected statistics(const QVector<QPoint>& pixels, const QVector<double>& temps, int width)
{
    double low = temps.at(pixels.first().y() * width + pixels.first().x());
    double high = low;
    double sum = 0.0;
    for (const QPoint& p : pixels) {
        const double t = temps.at(p.y() * width + p.x());
        low = std::min(low, t);
        high = std::max(high, t);
        sum += t;
    }
    const QLocale locale;
    return { locale.toString(high, 'f', 1), locale.toString(low, 'f', 1),
        locale.toString(sum / pixels.size(), 'f', 1) };
}

QVector<QPoint> block(QPoint corner, QPoint opposite)
{
    const QRect area = QRect(corner, opposite).normalized();
    QVector<QPoint> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            pixels.append(QPoint(x, y));
    }
    return pixels;
}

QVector<QPoint> disc(QPoint centre, int radius)
{
    QVector<QPoint> pixels;
    for (const QPoint& p :
        block(centre - QPoint(radius, radius), centre + QPoint(radius, radius))) {
        const QPoint d = p - centre;
        if (d.x() * d.x() + d.y() * d.y() <= radius * radius)
            pixels.append(p);
    }
    return pixels;
}

// A mouse move as the window system sends it, with the buttons given held.
void moveOn(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(
        QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfPage(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return run(QStringLiteral("pdftotext"), { "-layout", "-f", number, "-l", number, pdf, "-" });
}

// A pattern for the texts in order on one line, any blanks between them and inside them.
QRegularExpression onOneLine(const QStringList& texts)
{
    QStringList parts;
    for (const QString& text : texts) {
        QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& word : words)
            word = QRegularExpression::escape(word);
        parts.append(words.join(QStringLiteral("[ \\t]+")));
    }
    return QRegularExpression(parts.join(QStringLiteral("[ \\t]+")));
}
}

// One measurement of the road: the tool, the kind the table names, where the mouse is pressed
// and released (in picture pixels of the shot) and the pixels the shape covers, in the order the
// viewer adds them up.
struct Measurement
{
    const char* tool;
    const char* kind;
    QPoint press;
    QPoint release;
    QVector<QPoint> covered;
};

// The whole road of a user through the real window with the real plug-ins: the demo card
// opened, its thumbnails, a shot opened with a double click, four measurements drawn with the
// mouse, the unit switched there and back, a remark typed, the report exported and read back.
class tst_Road : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fromCardToReport();

private:
    // The steps of the road; each records its failures in the test's result.
    void writeCard(const QString& card, QStringList* shots);
    void makeWindow();
    void openCard(const QString& card, const QStringList& shots);
    void openShot(const QString& name);
    void measure(const Measurement& measurement);
    void compareTable(const QVector<Expected>& expected);
    void typeRemark(const QStringList& lines);
    void exportReport(const QString& pdf);
    void readReport(
        const QString& pdf, const QVector<Expected>& expected, const QStringList& remarkLines);
    void sameReportFromTheCommandLine(const QString& pdf);

    template <class T> T* child(const char* name) const
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    // The view position of a picture pixel's centre: the shot scaled to fit the viewer's
    // contents (rounded to whole view pixels), its aspect ratio kept, centred.
    QPoint viewPoint(QPoint pixel) const;
    // What the cursor readout shows over a picture pixel of the open shot, in Celsius.
    QString readout(QPoint pixel) const;

    QTemporaryDir m_dir;
    UrlCatcher m_opened;
    std::unique_ptr<Widget> m_window;
    IImageViewer* m_viewer = nullptr;
    QFrame* m_viewerFrame = nullptr;
    IImageFile* m_file = nullptr;
};

void tst_Road::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    for (const char* tool : { "pdfinfo", "pdftotext" }) {
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
            "poppler-utils is missing: scripts/deps installs it");
    }
}

void tst_Road::cleanupTestCase()
{
    m_window.reset();
}

void tst_Road::fromCardToReport()
{
    const QString card = m_dir.filePath(QStringLiteral("card"));
    QStringList shots;
    writeCard(card, &shots);
    if (QTest::currentTestFailed())
        return;
    makeWindow();
    if (QTest::currentTestFailed())
        return;
    openCard(card, shots);
    if (QTest::currentTestFailed())
        return;
    openShot(QStringLiteral("IR_0006.bmp")); // the demo card's electric motor
    if (QTest::currentTestFailed())
        return;

    // A dot on the hot bearing of the motor; a line, a rectangle and a circle across the edges
    // of its body, so that one pixel more or less on any side of them changes a value the table
    // shows.
    const QVector<Measurement> measurements = {
        { "actDot", "Dot", QPoint(256, 125), QPoint(256, 125), { QPoint(256, 125) } },
        { "actLine", "Line", QPoint(40, 100), QPoint(100, 100),
            block(QPoint(40, 100), QPoint(100, 100)) },
        { "actRectangle", "Rectangle", QPoint(40, 50), QPoint(80, 90),
            block(QPoint(40, 50), QPoint(80, 90)) },
        { "actCircle", "Circle", QPoint(80, 90), QPoint(100, 90), disc(QPoint(80, 90), 20) },
    };
    for (const Measurement& measurement : measurements) {
        measure(measurement);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(m_viewer->shapes().size(), measurements.size());

    const ThermalImageData* data = m_file->data();
    QVector<Expected> celsius;
    QVector<Expected> fahrenheit;
    for (const Measurement& measurement : measurements) {
        celsius.append(statistics(measurement.covered, data->tempsC, data->width));
        fahrenheit.append(statistics(measurement.covered, data->tempsF, data->width));
    }
    // The measurements differ from each other, so rows mixed up would show.
    QVERIFY(celsius.at(0).high != celsius.at(2).high && celsius.at(1).low != celsius.at(2).low);
    compareTable(celsius);
    if (QTest::currentTestFailed())
        return;

    // Fahrenheit and back: the panel and every value converted, the rows kept.
    auto* unit = child<QComboBox>("cbUnit");
    auto* info = child<QTableWidget>("tblImageInfo");
    unit->setCurrentIndex(1);
    QCOMPARE(info->item(9, 1)->text(), QStringLiteral("\u2109"));
    compareTable(fahrenheit);
    if (QTest::currentTestFailed())
        return;
    unit->setCurrentIndex(0);
    QCOMPARE(info->item(9, 1)->text(), QStringLiteral("\u2103"));
    compareTable(celsius);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_viewer->shapes().size(), measurements.size());

    const QStringList remark = { QStringLiteral("Fan-end bearing runs hot."),
        QStringLiteral("Grease it, check again.") };
    typeRemark(remark);
    const QString reportFolder = m_dir.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(reportFolder));
    const QString pdf = QDir(reportFolder).filePath(QStringLiteral("motor.pdf"));
    exportReport(pdf);
    if (QTest::currentTestFailed())
        return;
    readReport(pdf, celsius, remark);
    if (QTest::currentTestFailed())
        return;
    sameReportFromTheCommandLine(pdf);
    if (QTest::currentTestFailed())
        return;

    // Closing keeps where the report went, for the next export.
    QVERIFY(m_window->close());
    QFile options(m_window->optionsPath());
    QVERIFY(options.open(QIODevice::ReadOnly));
    QVERIFY(
        QString::fromUtf8(options.readAll()).contains(QFileInfo(reportFolder).absoluteFilePath()));
}

void tst_Road::writeCard(const QString& card, QStringList* shots)
{
    // Written by the program scripts/run writes the demo card with.
    QVERIFY(!run(QCoreApplication::applicationDirPath() + QStringLiteral("/mkshot"), { card })
                 .isEmpty());
    // What a scan lists: the files with the suffix bmp, not hidden, in every folder.
    QDirIterator walk(card, { QStringLiteral("*.bmp") }, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        shots->append(QFileInfo(walk.next()).fileName());
    QVERIFY(shots->size() >= 30);
}

void tst_Road::makeWindow()
{
    // The plug-ins of bin/Lib, as the program binds them, and the options in a folder of ours.
    m_window = std::make_unique<Widget>(
        PluginBinder::defaultFolder(), m_dir.filePath(QStringLiteral("options.xml")));
    QVERIFY(m_window->isBound());
    QObject* viewerRoot = QPluginLoader(
        PluginBinder::defaultFolder() + QStringLiteral("/viewer.") + kelvo::pluginSuffix())
                              .instance();
    QVERIFY(viewerRoot);
    m_viewer = static_cast<IImageViewer*>(viewerRoot->qt_metacast(IImageViewer_iid));
    QVERIFY(m_viewer);
    m_viewerFrame = qobject_cast<QFrame*>(m_viewer->object());
    QVERIFY(m_viewerFrame);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Room enough for the viewer to show the shot larger than its own size, and for its tool
    // bar to show every button.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(1600, 900);
    QTRY_COMPARE(m_window->size(), QSize(1600, 900));
}

void tst_Road::openCard(const QString& card, const QStringList& shots)
{
    // As a drive is opened: every shot of every folder, in both listers, on the Photos tab.
    m_window->loadFolder(card, false);
    auto* list = child<QListWidget>("Lister");
    auto* table = child<QTableWidget>("Lister2");
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(table->rowCount(), shots.size());
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed.append(list->item(row)->text());
    QStringList expected = shots;
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(listed, expected);

    // Every thumbnail and every small picture arrives, in the shape of its shot.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_window->thumbnailThread() && m_window->thumbnailThread()->isWalkOver(), 120000);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        IImageFile* file = ListerRole::imageFileOf(item->data(ListerRole::ImageFile));
        QVERIFY(file);
        const QSize picture = QImageReader(file->fileInfo().absoluteFilePath()).size();
        QVERIFY2(item->data(ListerRole::HasPicture).toBool(), qPrintable(item->text()));
        QCOMPARE(
            item->icon().pixmap(144, 192).size(), picture.scaled(144, 192, Qt::KeepAspectRatio));
        QVERIFY(table->item(row, 1)->data(ListerRole::HasPicture).toBool());
        auto* label = qobject_cast<QLabel*>(table->cellWidget(row, 0));
        QVERIFY2(label, qPrintable(table->item(row, 1)->text()));
        QCOMPARE(
            label->pixmap(Qt::ReturnByValue).size(), picture.scaled(34, 34, Qt::KeepAspectRatio));
    }
}

void tst_Road::openShot(const QString& name)
{
    // A double click on its thumbnail.
    auto* list = child<QListWidget>("Lister");
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY(item);
    m_file = ListerRole::imageFileOf(item->data(ListerRole::ImageFile));
    list->scrollToItem(item);
    QTRY_VERIFY(!list->visualItemRect(item).isEmpty());
    // The first click makes the row current, which may lay the list out anew.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTRY_VERIFY(!list->visualItemRect(item).isEmpty());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());

    QTRY_COMPARE(m_window->currentFile(), m_file);
    QCOMPARE(m_viewer->imageFile(), m_file);
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 1);
    QTRY_VERIFY(m_viewerFrame->isVisible() && m_viewerFrame->width() > 320);
    auto* info = child<QTableWidget>("tblImageInfo");
    QCOMPARE(info->item(0, 1)->text(), name);
    // A shot in Celsius, so that the switch to Fahrenheit changes every value.
    QCOMPARE(child<QComboBox>("cbUnit")->currentIndex(), 0);
    QCOMPARE(info->item(9, 1)->text(), QStringLiteral("\u2103"));
    const ThermalImageData* data = m_file->data();
    QCOMPARE(data->tempsC.size(), data->width * data->height);
    QCOMPARE(data->tempsF.size(), data->tempsC.size());
}

void tst_Road::measure(const Measurement& measurement)
{
    // The tool's button on the viewer's tool bar; the Dot tool is chosen when a shot opens.
    auto* tool = child<QAction>(measurement.tool);
    QVERIFY(tool);
    if (!tool->isChecked()) {
        QWidget* button = child<QToolBar>("toolBarImageViewer")->widgetForAction(tool);
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(tool->isChecked());
    }

    // Press, move with the button held and release, as a user draws; the cursor readout says
    // which pixels the mouse was on.
    auto* cursorInfo = child<QLabel>("lblCursorInfo");
    const QPoint start = viewPoint(measurement.press);
    const QPoint end = viewPoint(measurement.release);
    moveOn(m_viewerFrame, start);
    QCOMPARE(cursorInfo->text(), readout(measurement.press));
    QTest::mousePress(m_viewerFrame, Qt::LeftButton, {}, start);
    if (start != end) {
        moveOn(m_viewerFrame, (start + end) / 2, Qt::LeftButton);
        moveOn(m_viewerFrame, end, Qt::LeftButton);
    }
    QTest::mouseRelease(m_viewerFrame, Qt::LeftButton, {}, end);
    QCOMPARE(cursorInfo->text(), readout(measurement.release));
}

void tst_Road::compareTable(const QVector<Expected>& expected)
{
    const QStringList kinds = { "Dot", "Line", "Rectangle", "Circle" };
    const QAbstractItemModel* model = child<QTableView>("tblImageSels")->model();
    QCOMPARE(model->rowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        QCOMPARE(model->index(row, 0).data().toString(), QStringLiteral("S%1").arg(row + 1));
        QCOMPARE(model->index(row, 1).data().toString(), kinds.at(row));
        QCOMPARE(model->index(row, 2).data().toString(), expected.at(row).high);
        QCOMPARE(model->index(row, 3).data().toString(), expected.at(row).low);
        QCOMPARE(model->index(row, 4).data().toString(), expected.at(row).average);
    }
}

void tst_Road::typeRemark(const QStringList& lines)
{
    auto* remarks = child<QPlainTextEdit>("editRemarks");
    QTest::mouseClick(remarks->viewport(), Qt::LeftButton);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(remarks, Qt::Key_Return);
        QTest::keyClicks(remarks, lines.at(i));
    }
    QCOMPARE(remarks->toPlainText(), lines.join(QLatin1Char('\n')));
}

void tst_Road::exportReport(const QString& pdf)
{
    // The Export button, with the file dialog and the message answered here.
    int asked = 0;
    m_window->setSaveFileDialog([&](QWidget*, const QString&, const QString&, const QString&) {
        ++asked;
        return pdf;
    });
    m_opened.urls.clear();
    MessageAnswerer answerer;
    auto* exportAction = child<QAction>("actionExport");
    QVERIFY(exportAction);
    QWidget* button = child<QToolBar>("toolBarImageViewer")->widgetForAction(exportAction);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(answerer.texts,
        QStringList { QStringLiteral("Data export successful: %1").arg(pdf) });
    // Then handed to the desktop's program for PDF files.
    QCOMPARE(m_opened.urls, QList<QUrl> { QUrl::fromLocalFile(pdf) });
}

void tst_Road::readReport(
    const QString& pdf, const QVector<Expected>& expected, const QStringList& remarkLines)
{
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(run(QStringLiteral("pdfinfo"), { pdf }));
    QVERIFY(pages.hasMatch());
    const int pageCount = pages.captured(1).toInt();
    QVERIFY(pageCount >= 1);
    QString text;
    for (int page = 1; page <= pageCount; ++page)
        text += pdfPage(pdf, page);

    // The photo information as the panel shows it, the camera model among it, the remark, the
    // footer.
    auto* info = child<QTableWidget>("tblImageInfo");
    const auto shown = [info](int row) { return info->item(row, 1)->text(); };
    QVector<QStringList> lines = {
        { "Photo information" },
        { "Camera model:", shown(1), "Date/Time:", shown(5) },
        { "File name:", shown(0), "File size:", shown(4) },
        { "Dimensions:", shown(7), "Resolution:", shown(8) },
        { "Unit:", shown(9), "Emissivity:", shown(6) },
        { "Center temperature:", shown(10), "Average temperature:", shown(13) },
        { "High temperature:", shown(11), "Low temperature:", shown(12) },
        { "Remarks" },
    };
    for (const QString& remark : remarkLines)
        lines.append({ remark });
    lines.append({ QStringLiteral("Page 1 of %1").arg(pageCount), "Kelvo 1.03" });
    for (const QStringList& line : qAsConst(lines)) {
        QVERIFY2(!line.contains(QString()), qPrintable(line.join(QLatin1Char('|'))));
        QVERIFY2(text.contains(onOneLine(line)), qPrintable(line.join(" ") + "\n" + text));
    }

    // The table with the rows as the window showed them, in their order.
    QVERIFY2(
        text.contains(onOneLine({ "Name", "Type", "High", "Low", "Avg" })), qPrintable(text));
    const QAbstractItemModel* model = child<QTableView>("tblImageSels")->model();
    int previous = -1;
    for (int row = 0; row < expected.size(); ++row) {
        const QStringList line
            = { model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
                  expected.at(row).high, expected.at(row).low, expected.at(row).average };
        const int at = text.indexOf(onOneLine(line));
        QVERIFY2(at > previous, qPrintable(line.join(" ") + "\n" + text));
        previous = at;
    }
}

void tst_Road::sameReportFromTheCommandLine(const QString& pdf)
{
    // kelvo-export's report of the same shot, from what the window kept for it: the same text
    // in the same layout, every word in the same box.
    const QString shot = m_file->fileInfo().absoluteFilePath();
    const QString out = m_dir.filePath(QStringLiteral("cli"));
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kelvo-export"),
        { "--pdf", "--language", "en", "-o", out, shot });
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QString cli = QDir(out).filePath(m_file->fileInfo().completeBaseName() + ".pdf");
    QVERIFY(QFileInfo::exists(cli));

    const QString pages = QStringLiteral("Pages:\\s+(\\d+)");
    const int windowPages
        = QRegularExpression(pages).match(run(QStringLiteral("pdfinfo"), { pdf })).captured(1).toInt();
    QCOMPARE(QRegularExpression(pages).match(run(QStringLiteral("pdfinfo"), { cli })).captured(1).toInt(),
        windowPages);
    for (int page = 1; page <= windowPages; ++page) {
        const QString number = QString::number(page);
        const QString windowBoxes
            = run(QStringLiteral("pdftotext"), { "-bbox", "-f", number, "-l", number, pdf, "-" });
        const QString cliBoxes
            = run(QStringLiteral("pdftotext"), { "-bbox", "-f", number, "-l", number, cli, "-" });
        // Each word with its box: the same words in the same order, each as wide and high to
        // half a point (the same fonts and sizes); up to the remarks each in its place. Below,
        // the window's picture (the viewer's view of the shot) can take a few points more
        // than kelvo-export's, so places are not compared there.
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)"));
        const auto words = [&word](const QString& boxes) {
            QVector<QPair<QString, QRectF>> list;
            for (auto it = word.globalMatch(boxes); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                list.append({ m.captured(5),
                    QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                        QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())) });
            }
            return list;
        };
        const auto windowWords = words(windowBoxes);
        const auto cliWords = words(cliBoxes);
        QVERIFY(windowWords.size() > 40);
        QCOMPARE(cliWords.size(), windowWords.size());
        bool abovePicture = true;
        for (int i = 0; i < windowWords.size(); ++i) {
            QCOMPARE(cliWords.at(i).first, windowWords.at(i).first);
            abovePicture = abovePicture && windowWords.at(i).first != QStringLiteral("Remarks");
            const QRectF a = cliWords.at(i).second;
            const QRectF b = windowWords.at(i).second;
            const bool placed = !abovePicture
                || (std::abs(a.left() - b.left()) < 0.5 && std::abs(a.top() - b.top()) < 1);
            QVERIFY2(placed && std::abs(a.width() - b.width()) < 0.5
                    && std::abs(a.height() - b.height()) < 0.5,
                qPrintable(QStringLiteral("%1: window %2,%3 %4x%5, kelvo-export %6,%7 %8x%9")
                               .arg(windowWords.at(i).first)
                               .arg(b.left()).arg(b.top()).arg(b.width()).arg(b.height())
                               .arg(a.left()).arg(a.top()).arg(a.width()).arg(a.height())));
        }
        // The same text on the same lines.
        const auto lines = [](const QString& text) {
            QStringList list;
            for (const QString& line : text.split('\n'))
                list.append(line.simplified());
            return list;
        };
        QCOMPARE(lines(pdfPage(cli, page)), lines(pdfPage(pdf, page)));
    }
}

QPoint tst_Road::viewPoint(QPoint pixel) const
{
    const ThermalImageData* data = m_file->data();
    const QRect area = m_viewerFrame->contentsRect();
    const double scale
        = std::min(double(area.width()) / data->width, double(area.height()) / data->height);
    const int width = int(std::lround(data->width * scale));
    const int height = int(std::lround(data->height * scale));
    return QPoint(
        area.x() + (area.width() - width) / 2 + int((pixel.x() + 0.5) * width / data->width),
        area.y() + (area.height() - height) / 2 + int((pixel.y() + 0.5) * height / data->height));
}

QString tst_Road::readout(QPoint pixel) const
{
    const ThermalImageData* data = m_file->data();
    return QStringLiteral("X:%1 Y:%2   %3\u2103")
        .arg(pixel.x(), 3, 10, QLatin1Char('0'))
        .arg(pixel.y(), 3, 10, QLatin1Char('0'))
        .arg(QLocale().toString(data->tempsC.at(pixel.y() * data->width + pixel.x()), 'f', 1));
}

QTEST_MAIN(tst_Road)
#include "tst_road.moc"
