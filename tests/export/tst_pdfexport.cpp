#include "pdfreadback.h"
#include "privatedatahome.h"
#include "shotwriter.h"
#include "smalldisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// kelvo-export --pdf and --report on a card written here, with what Kelvo keeps for one shot,
// read back with poppler: pages, title and creator, every text with its place, and the
// rendered picture and colour scale. Values are checked against the calibration line computed
// here from the shot's own numbers.
class tst_PdfExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachShotsReportCarriesWhatIsKept();
    void pictureAndScaleShowPaletteAndIsotherm();
    void reportOfAllShotsInOrder();
    void existingFilesLinksAndFolders();
    void fullDiskKeepsTheEarlierReport();
    void otherOutputsAreUnchanged();

private:
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList& arguments) const;
    QString shot(const QString& name) const { return m_card + '/' + name; }

    QTemporaryDir m_dir;
    QString m_program;
    QString m_card;
    QString m_out; // --pdf of the whole card, made once
};

using namespace PdfReadback;

namespace {

// The card's calibration: 41.2 °C at level 240, -5.7 °C at level 12.
double celsiusAt(int level)
{
    const double slope = (41.2 - -5.7) / (240 - 12);
    return -5.7 + slope * (level - 12);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

const QString degrees = QStringLiteral("\u2103");

// The upper half of the annotated shot is hot, the lower half cool.
constexpr int hotLevel = 200;
constexpr int coolLevel = 50;
constexpr int rangeLow = 30;
constexpr int rangeHigh = 220;
// The colour kept with the isotherm: green, the default of earlier versions, which kept work
// stores explicitly and so keeps.
const QColor isothermColour(0, 255, 0);

ShotSpec cardSpec(const std::function<quint8(int, int)>& level)
{
    ShotSpec spec = ShotWriter::makeSpec(320, 240, level);
    spec.highTemp = 412;
    spec.lowTemp = -57;
    spec.highLevel = 240;
    spec.lowLevel = 12;
    spec.centerTemp = 200;
    spec.emissivity = 95;
    return spec;
}

QStringList texts(const QVector<Word>& words)
{
    QStringList list;
    for (const Word& w : words)
        list.append(w.text);
    return list;
}

// The words of the table row that starts with name, left to right.
QStringList tableRow(const QVector<Word>& words, const QString& name)
{
    const auto first = std::find_if(
        words.begin(), words.end(), [&name](const Word& w) { return w.text == name; });
    if (first == words.end())
        return {};
    QVector<Word> row;
    for (const Word& w : words) {
        if (std::abs(w.box.center().y() - first->box.center().y()) < 2)
            row.append(w);
    }
    std::sort(row.begin(), row.end(),
        [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    return texts(row);
}

// Page 1 rendered at 72 dpi, so that one pixel is one point of pdftotext's boxes.
QImage renderFirstPage(const QString& pdf, const QString& prefix)
{
    if (!runTool(
            "pdftoppm", { "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix }))
        return QImage();
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
        + std::abs(qBlue(a) - qBlue(b))
        < 40;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_PdfExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_program = QCoreApplication::applicationDirPath() + "/kelvo-export";
    m_card = m_dir.filePath("card");
    QVERIFY(QDir().mkpath(m_card + "/DCIM"));
    QVERIFY(ShotWriter::write(shot("IR_0001.bmp"),
        cardSpec([](int, int y) { return quint8(y < 120 ? hotLevel : coolLevel); })));
    QVERIFY(ShotWriter::write(
        shot("DCIM/IR_0002.bmp"), cardSpec([](int x, int) { return quint8(40 + x / 2); })));

    // What Kelvo keeps for IR_0001: two shapes (a dot in the cool half, a rectangle across
    // both halves, which is the ΔT reference), a remark, a display range, the palette
    // "whitehot"
    // and an isotherm above the temperature half-way between the two halves.
    QFile shotFile(shot("IR_0001.bmp"));
    QVERIFY(shotFile.open(QIODevice::ReadOnly));
    const QString key
        = QCryptographicHash::hash(shotFile.readAll(), QCryptographicHash::Sha256).toHex();
    const QString store = qEnvironmentVariable("XDG_DATA_HOME") + "/kelvo/annotations";
    QVERIFY(QDir().mkpath(store));
    QFile kept(store + '/' + key + ".json");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write(QStringLiteral(R"({"format": "kelvo-annotations", "version": 1,
        "remark": "Bearing, east side", "nameCounter": 2,
        "displayRange": {"low": %1, "high": %2},
        "shapes": [{"kind": "Dot", "name": "S1", "at": [5, 200]},
                   {"kind": "Rectangle", "name": "Motor", "a": [10, 100], "b": [19, 139]}],
        "view": {"palette": "whitehot", "reference": 1,
                 "isotherm": {"mode": "above", "low": %3, "high": 0, "colour": "#00ff00"}}})")
                   .arg(rangeLow)
                   .arg(rangeHigh)
                   .arg(celsiusAt((hotLevel + coolLevel) / 2))
                   .toUtf8());
    kept.close();

    m_out = m_dir.filePath("out");
    const Run result = run({ "--pdf", "-q", "-o", m_out, m_card });
    QCOMPARE(result.exitCode, 0);
}

tst_PdfExport::Run tst_PdfExport::run(const QStringList& arguments) const
{
    // Without a display and without a platform chosen: the tool must find its own way.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(m_program, arguments);
    Run result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void tst_PdfExport::eachShotsReportCarriesWhatIsKept()
{
    const QString annotated = m_out + "/IR_0001.pdf";
    const QString plain = m_out + "/DCIM/IR_0002.pdf";
    // Both fit on one page.
    QCOMPARE(pdfInfoField(annotated, "Pages"), QStringLiteral("1"));
    QCOMPARE(pdfInfoField(plain, "Pages"), QStringLiteral("1"));
    QCOMPARE(pdfInfoField(annotated, "Title"), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(pdfInfoField(plain, "Title"), QStringLiteral("IR_0002.bmp"));
    QCOMPARE(pdfInfoField(annotated, "Creator"), QStringLiteral("Kelvo 1.03"));

    const QVector<Word> first = pdfWords(annotated, 1);
    const QStringList firstTexts = texts(first);
    for (const char* expected : { "IR_0001.bmp", "Bearing,", "east", "side", "Page", "1", "of" })
        QVERIFY2(firstTexts.contains(expected), qPrintable(expected));
    // The scale's ends are the kept range's, in the shot's unit.
    QVERIFY2(firstTexts.contains(oneDecimal(celsiusAt(rangeLow)) + degrees),
        qPrintable(firstTexts.join(' ')));
    QVERIFY(firstTexts.contains(oneDecimal(celsiusAt(rangeHigh)) + degrees));
    QVERIFY(!texts(pdfWords(plain, 1)).contains("Bearing,"));

    // The table: each shape's values over the pixels it covers, and ΔT to the rectangle.
    const QVector<Word> table = pdfWords(annotated, 1);
    QCOMPARE(tableRow(table, "Name"), QStringList({ "Name", "Type", "High", "Low", "Avg", "ΔT" }));
    const double hot = celsiusAt(hotLevel);
    const double cool = celsiusAt(coolLevel);
    QCOMPARE(tableRow(table, "S1"),
        QStringList({ "S1", "Dot", oneDecimal(cool), oneDecimal(cool), oneDecimal(cool),
            oneDecimal(cool - hot) }));
    QCOMPARE(tableRow(table, "Motor"),
        QStringList({ "Motor", "Rectangle", oneDecimal(hot), oneDecimal(cool),
            oneDecimal((hot + cool) / 2), "0.0" }));
}

void tst_PdfExport::pictureAndScaleShowPaletteAndIsotherm()
{
    const QString pdf = m_out + "/IR_0001.pdf";
    const QImage page = renderFirstPage(pdf, m_dir.filePath("page-iso"));
    QVERIFY(!page.isNull());
    const QVector<Word> words = pdfWords(pdf, 1);
    const auto low = std::find_if(words.begin(), words.end(),
        [](const Word& w) { return w.text == oneDecimal(celsiusAt(rangeLow)) + degrees; });
    QVERIFY(low != words.end());
    const auto remark = std::find_if(
        words.begin(), words.end(), [](const Word& w) { return w.text == "Bearing,"; });
    QVERIFY(remark != words.end());
    const int scaleTop = int(low->box.top()) - 2;
    const int scaleBottom = int(low->box.bottom()) + 2;

    // Down the picture's middle column (between the remark and the scale): the hot half in
    // the isotherm's colour, then the cool half in the kept grey palette, not the camera's.
    const int x = page.width() / 2;
    int pictureBottom = scaleTop;
    while (pictureBottom > 0 && near(page.pixel(x, pictureBottom), qRgb(255, 255, 255)))
        --pictureBottom;
    const QRgb cool = page.pixel(x, pictureBottom - 1);
    // Level 50 under the range 30..220 takes entry ((50 - 30) x 255 + 95) / 190 = 27.
    QVERIFY2(near(cool, qRgb(27, 27, 27)), qPrintable(QColor(cool).name()));
    int isothermFirst = -1;
    int isothermLast = -1;
    int coolFirst = -1;
    for (int y = int(remark->box.bottom()) + 2; y < scaleTop; ++y) {
        if (near(page.pixel(x, y), isothermColour.rgb())) {
            isothermLast = y;
            if (isothermFirst < 0)
                isothermFirst = y;
        } else if (near(page.pixel(x, y), cool) && coolFirst < 0) {
            coolFirst = y;
        }
    }
    QVERIFY2(isothermFirst > 0 && coolFirst > isothermLast && isothermLast > isothermFirst,
        qPrintable(QString("isotherm %1 to %2, cool from %3")
                       .arg(isothermFirst)
                       .arg(isothermLast)
                       .arg(coolFirst)));
    // The two halves are equally high.
    QVERIFY(std::abs((isothermLast - isothermFirst) - (pictureBottom - coolFirst)) <= 6);

    // The scale marks the band: isotherm colour at its hot end, none at its cold end.
    int bandLeft = page.width();
    for (int y = scaleTop; y <= scaleBottom; ++y) {
        for (int x = int(low->box.right()); x < page.width(); ++x) {
            if (near(page.pixel(x, y), isothermColour.rgb()))
                bandLeft = std::min(bandLeft, x);
        }
    }
    QVERIFY2(bandLeft < page.width(), "no band on the scale");
    // Levels from the middle one up are inside; under the range they take the palette from
    // entry ((125 - 30) x 255 + 95) / 190 = 128 on: the bar's upper half.
    const int middle = (scaleTop + scaleBottom) / 2;
    int barLeft = int(low->box.right()) + 1;
    while (barLeft < page.width() && near(page.pixel(barLeft, middle), qRgb(255, 255, 255)))
        ++barLeft;
    const auto high = std::find_if(words.begin(), words.end(),
        [](const Word& w) { return w.text == oneDecimal(celsiusAt(rangeHigh)) + degrees; });
    QVERIFY(high != words.end());
    int barRight = int(high->box.left()) - 1;
    while (barRight > barLeft && near(page.pixel(barRight, middle), qRgb(255, 255, 255)))
        --barRight;
    const double expected = barLeft + (barRight - barLeft) * 128 / 256.0;
    // The bar is the palette's 256 entries enlarged by the reader: an entry or two either way.
    QVERIFY2(std::abs(bandLeft - expected) <= 5,
        qPrintable(QString("band from %1, bar %2..%3").arg(bandLeft).arg(barLeft).arg(barRight)));

    // The plain shot has no isotherm anywhere.
    const QImage plain = renderFirstPage(m_out + "/DCIM/IR_0002.pdf", m_dir.filePath("page-plain"));
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x)
            QVERIFY(!near(plain.pixel(x, y), isothermColour.rgb()));
    }
}

void tst_PdfExport::reportOfAllShotsInOrder()
{
    // A file that is no shot is left out and told; the report holds the others.
    QTemporaryDir card;
    QVERIFY(QFile::copy(shot("IR_0001.bmp"), card.filePath("IR_0001.bmp")));
    QVERIFY(QFile::copy(shot("DCIM/IR_0002.bmp"), card.filePath("IR_0002.bmp")));
    QFile broken(card.filePath("IR_0003.bmp"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(1000, 'x'));
    broken.close();

    const QString pdf = m_dir.filePath("all.pdf");
    const Run result = run({ "--report", pdf, "-q", card.filePath("IR_0002.bmp"),
        card.filePath("IR_0003.bmp"), card.filePath("IR_0001.bmp") });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("IR_0003.bmp: not a shot"), result.err.constData());
    QCOMPARE(pdfInfoField(pdf, "Pages"), QStringLiteral("3"));
    QCOMPARE(pdfInfoField(pdf, "Title"), QStringLiteral("Photo report of 2 shots"));
    // A cover, then the shots in the order given, numbered through the whole document.
    const QString cover = pdfText(pdf, 1);
    QVERIFY(cover.indexOf("IR_0002.bmp") < cover.indexOf("IR_0001.bmp"));
    QVERIFY(cover.contains("Page 1 of 3"));
    QVERIFY(pdfText(pdf, 2).contains("IR_0002.bmp") && pdfText(pdf, 2).contains("Page 2 of 3"));
    QVERIFY(pdfText(pdf, 3).contains("Motor") && pdfText(pdf, 3).contains("Page 3 of 3"));
    // The shot's picture in the document is the one of its own report: isotherm and all.
    const auto isothermPixels = [](const QImage& page) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                count += near(page.pixel(x, y), isothermColour.rgb()) ? 1 : 0;
        }
        return count;
    };
    const QString pageTwo = m_dir.filePath("all-page2");
    QVERIFY(runTool(
        "pdftoppm", { "-r", "72", "-f", "3", "-l", "3", "-png", "-singlefile", pdf, pageTwo }));
    const int inDocument
        = isothermPixels(QImage(pageTwo + ".png").convertToFormat(QImage::Format_RGB32));
    QVERIFY(inDocument > 10000);
    QCOMPARE(inDocument,
        isothermPixels(renderFirstPage(m_out + "/IR_0001.pdf", m_dir.filePath("own-page1"))));

    // Nothing to report: a failure, and no file.
    const QString none = m_dir.filePath("none.pdf");
    QCOMPARE(run({ "--report", none, "-q", card.filePath("IR_0003.bmp") }).exitCode, 1);
    QVERIFY(!QFileInfo::exists(none));
}

void tst_PdfExport::existingFilesLinksAndFolders()
{
    QTemporaryDir out;
    const QString target = out.filePath("elsewhere.pdf");
    QFile elsewhere(target);
    QVERIFY(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.write("mine");
    elsewhere.close();
    QVERIFY(QFile::link(target, out.filePath("IR_0001.pdf")));
    QVERIFY(QDir(out.path()).mkpath("IR_0002.pdf"));
    const QStringList shots { shot("IR_0001.bmp"), shot("DCIM/IR_0002.bmp") };

    // A link in an output's place is kept unless --force, and then the link itself is
    // replaced; nothing is written where it points. A folder there is a failure.
    Run result = run(QStringList { "--pdf", "-o", out.path() } + shots);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains("0 files written, 1 skipped, 1 failed"), result.out.constData());
    QVERIFY(result.err.contains("is a folder"));
    QVERIFY(QFileInfo(out.filePath("IR_0001.pdf")).isSymLink());

    result = run(QStringList { "--pdf", "-q", "--force", "-o", out.path() } + shots);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!QFileInfo(out.filePath("IR_0001.pdf")).isSymLink());
    QCOMPARE(pdfInfoField(out.filePath("IR_0001.pdf"), "Title"), QStringLiteral("IR_0001.bmp"));
    QCOMPARE(readAll(target), QByteArray("mine"));

    // The same for --report.
    const QString report = out.filePath("report.pdf");
    QVERIFY(QFile::link(target, report));
    result = run({ "--report", report, shot("IR_0001.bmp") });
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains("0 files written, 1 skipped"), result.out.constData());
    QCOMPARE(run({ "--report", report, "-q", "--force", shot("IR_0001.bmp") }).exitCode, 0);
    QVERIFY(!QFileInfo(report).isSymLink());
    QCOMPARE(pdfInfoField(report, "Pages"), QStringLiteral("1"));
    QCOMPARE(readAll(target), QByteArray("mine"));
}

void tst_PdfExport::fullDiskKeepsTheEarlierReport()
{
    SmallDisk disk(2048);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString report = disk.path() + "/report.pdf";
    QCOMPARE(run({ "--report", report, "-q", shot("DCIM/IR_0002.bmp") }).exitCode, 0);
    const QByteArray earlier = readAll(report);
    QVERIFY(earlier.startsWith("%PDF"));

    // Room for far less than a report of two shots: a failure, and the earlier file whole.
    QVERIFY(disk.leaveFree(16 * 1024));
    const Run result = run({ "--report", report, "-q", "--force", m_card });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("No space left on device"), result.err.constData());
    QCOMPARE(readAll(report), earlier);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
        QStringList({ "report.pdf" }));
}

void tst_PdfExport::otherOutputsAreUnchanged()
{
    // Reports asked for with the other outputs change none of their bytes.
    QTemporaryDir alone;
    QTemporaryDir withReports;
    QCOMPARE(run({ "--csv", "--png", "--json", "-q", "-o", alone.path(), m_card }).exitCode, 0);
    QCOMPARE(run({ "--csv", "--png", "--json", "--pdf", "--report", withReports.filePath("all.pdf"),
                     "-q", "-o", withReports.path(), m_card })
                 .exitCode,
        0);
    int compared = 0;
    for (QDirIterator it(alone.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString relative = QDir(alone.path()).relativeFilePath(path);
        QCOMPARE(readAll(withReports.filePath(relative)), readAll(path));
        ++compared;
    }
    QCOMPARE(compared, 6);
    QVERIFY(QFileInfo::exists(withReports.filePath("IR_0001.pdf")));
    QVERIFY(QFileInfo::exists(withReports.filePath("all.pdf")));
}

QTEST_GUILESS_MAIN(tst_PdfExport)
#include "tst_pdfexport.moc"
