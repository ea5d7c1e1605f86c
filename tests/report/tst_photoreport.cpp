/*
 * Runs PhotoReport from input to finished file. Each test takes a ReportInput from sampleInput,
 * changes the part it is about, has it written and then inspects the result with outside tools.
 * initTestCase has to come first: it sets the locale and makes the picture that sampleInput puts
 * into each input. Most tests write into the shared folder m_dir under names of their own, so none
 * reads another's output. The two tests whose writes break off part way use a separate folder or
 * disk and compare the old report byte for byte.
 */
#include "pdfreadback.h"
#include "photoreport.h"
#include "reportdocument.h"
#include "reportfonts.h"
#include "shotfindings.h"
#include "shotwriter.h"
#include "smalldisk.h"

#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

// Writes real reports and reads them back: PDFs with poppler's tools (texts, word boxes, fonts,
// rendered pixels), OpenDocument texts by their content.xml.
class tst_PhotoReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void informationAndCameraModel_data();
    void informationAndCameraModel();
    void tableFromModel();
    void longRemarkInFourScriptsReadsBackWhole();
    void missingFontIsTold();
    void longTableRunsOverPagesWhole();
    void colourScale_data();
    void colourScale();
    void fontsEmbedded();
    void severalShotsWithCover();
    void odtHasTheSameContent();
    void findingsWithClasses();
    void unwritableTarget_data();
    void unwritableTarget();
    void writeErrorKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();

private:
    // Tests share one folder, so each needs its own name; tests with data rows add the unit to it.
    QString pdfPath(const QString& name) const { return m_dir.filePath(name + ".pdf"); }
    ReportInput sampleInput(int rows, int unit = 0) const;

    // Deleted with its contents together with the test object, unless initTestCase turns that off.
    QTemporaryDir m_dir;
    QImage m_picture;
};

using namespace PdfReadback;

namespace {

const QString celsius = QStringLiteral("\u2103");
const QString fahrenheit = QStringLiteral("\u2109");

// Renders one page to a PNG beside the PDF and loads it; a failed tool gives a null image. With
// -singlefile pdftoppm adds no page number to the name, so the file is exactly the prefix plus
// .png. RGB32 makes the pixels opaque, ready for comparing colours.
QImage renderPage(const QString& pdf, int page, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-page%1-%2dpi").arg(page).arg(dpi);
    const QString number = QString::number(page);
    if (!runTool("pdftoppm",
            { "-png", "-r", QString::number(dpi), "-f", number, "-l", number, "-singlefile", pdf,
                prefix }))
        return QImage();
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// Exact match, first one in the order of the list. When nothing matches, the Word returned has an
// empty text, which callers check before they use its box.
Word findWord(const QVector<Word>& words, const QString& text)
{
    for (const Word& word : words) {
        if (word.text == text)
            return word;
    }
    return {};
}

// Sum of the differences in red, green and blue, from 0 to 765. Neighbouring colours of bluetoRed
// are 2 apart, so a limit of 80 allows about 40 steps along that palette.
int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
        + std::abs(qBlue(a) - qBlue(b));
}

// A palette from cold blue to hot red, as the scale's bar shows it.
QVector<QRgb> bluetoRed()
{
    // Index 0 is the cold end: colour i is (i, 0, 255 - i).
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 0, 255 - i));
    return colours;
}

// The pattern is a regular expression whose ^ and $ match at every line of the text. Literal text
// with dots, slashes or brackets has to go through escaped() first. Note that \s also matches a
// line break, so a pattern with \s+ may run on into the next line.
bool containsLine(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

QString escaped(const QString& text)
{
    return QRegularExpression::escape(text);
}

// The information texts of a shot: a KX-14 with a centre of 25.3 degrees Celsius.
QStringList informationTexts(int unit)
{
    const bool f = unit != 0;
    // The order has to match the row numbers in ImageInfo, by which the tests look the values up
    // and replace them. The Fahrenheit texts are the Celsius ones converted and rounded: 25.3 *
    // 1.8 + 32 = 77.54 gives 77.5, and 27.4 gives 81.3.
    return { "IR_0042.bmp", "KX-14", QString(), QString(), "225.6 KB", "12/17/24 10:30 AM", "0.95",
        QString::fromUtf8("320×240"), QString::fromUtf8("120×160"), f ? fahrenheit : celsius,
        f ? "77.5" : "25.3", f ? "95.0" : "35.0", f ? "68.0" : "20.0", f ? "81.3" : "27.4" };
}

// row counts from 0, the names from 1: row 1 is S2, Line, 35.1, 21.0, 27.4. The high value grows
// by 0.1 per row, so a row printed with another row's numbers is noticed. The kinds repeat every
// four rows.
QStringList measurementRow(int row)
{
    static const char* const kinds[] = { "Dot", "Line", "Rectangle", "Circle" };
    return { QStringLiteral("S%1").arg(row + 1), kinds[row % 4],
        QString::number(35.0 + row / 10.0, 'f', 1), "21.0", "27.4" };
}

// The whole text of a document, page after page, without the header and footer lines.
QString bodyText(const QString& pdf)
{
    QString text;
    const int pages = pdfPageCount(pdf);
    for (int page = 1; page <= pages; ++page) {
        QByteArray raw;
        const QString number = QString::number(page);
        runTool(QStringLiteral("pdftotext"), { "-f", number, "-l", number, pdf, "-" }, &raw);
        for (const QString& line : QString::fromUtf8(raw).split('\n')) {
            // The two halves of the footer come out as lines of their own here. Left in, they
            // would stand in the middle of a remark that runs over a page break, and a search for
            // the whole remark would fail.
            if (!line.startsWith(QStringLiteral("Page ")) && line != QStringLiteral("Kelvo 1.03"))
                text += line + '\n';
        }
    }
    return text;
}

// Text with every run of white space taken out: line breaks fall elsewhere on paper.
QString withoutSpace(QString text)
{
    // Takes out the blanks between words as well, so both sides of a comparison have to pass
    // through here.
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// A remark of 3000 characters in Latin, Greek, Cyrillic and Chinese script, each a paragraph
// of words, and one paragraph without any blank.
QString longRemark()
{
    const QStringList words = { QStringLiteral("Lager"), QStringLiteral("θερμοκρασία"),
        QStringLiteral("подшипник"), QStringLiteral("轴承过热检查"), QStringLiteral("Kabelschuh") };
    QString remark;
    int word = 0;
    // Sizes are counted in UTF-16 units, which equal characters here because none of the words
    // needs a surrogate pair.
    while (remark.size() < 2600) {
        remark += words.at(word % words.size());
        // word is raised before the test, so a paragraph ends after words 40, 80 and so on; the
        // other words are followed by a blank.
        remark += (++word % 40 == 0) ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    // Starts the last paragraph, nearly 400 letters without a blank. No line is that wide, so the
    // writer has to break inside the word without losing a letter.
    remark += QStringLiteral("\n");
    while (remark.size() < 3000)
        remark += QStringLiteral("ABCDEFGHIJ");
    return remark.left(3000);
}

} // namespace

void tst_PhotoReport::initTestCase()
{
    // Fixes the decimal point that the expected texts use, whatever the machine's own settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    // KELVO_KEEP_REPORTS=1 keeps the written reports for a look.
    if (qEnvironmentVariableIsSet("KELVO_KEEP_REPORTS")) {
        m_dir.setAutoRemove(false);
        qInfo() << "reports kept in" << m_dir.path();
    }
    // The picture the viewer shows of a real shot: a warm spot on a cold background.
    const ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int y) {
        // Level 250 at the point (160, 110), falling by 1.6 per pixel and reaching 0 about 156
        // pixels away. In the corner (0, 0), 194 pixels away, the formula gives about -61; the max
        // stops it at 0, since a negative number does not fit a quint8.
        return quint8(std::max(0.0, 250.0 - std::hypot(x - 160, y - 110) * 1.6));
    });
    const QString shot = m_dir.filePath("IR_0042.bmp");
    QVERIFY(ShotWriter::write(shot, spec));
    // Loaded as an ordinary bitmap, without the shot reader, and kept for all tests.
    m_picture = QImage(shot);
    QVERIFY(!m_picture.isNull());
}

// A complete input that each test then adapts. The unit selects the information texts and the
// scale's labels, but the table rows hold the same numbers in both units. With rows = 0 the shot
// has no measurements.
ReportInput tst_PhotoReport::sampleInput(int rows, int unit) const
{
    ReportInput input;
    input.info = informationTexts(unit);
    input.remarks = QStringLiteral("Roof over the east wing, inspected after rain.");
    input.columns = ReportColumn::measurementColumns();
    // Has to agree with the five texts that measurementRow returns.
    input.columnCount = 5;
    for (int row = 0; row < rows; ++row)
        input.rows.append(measurementRow(row));
    input.picture = m_picture;
    input.unit = unit;
    input.language = QStringLiteral("EN");
    input.scale.colours = bluetoRed();
    input.scale.lowText = unit == 0 ? "20.0" : "68.0";
    input.scale.highText = unit == 0 ? "35.0" : "95.0";
    return input;
}

void tst_PhotoReport::informationAndCameraModel_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("Celsius shot") << 0;
    QTest::newRow("Fahrenheit shot") << 1;
}

void tst_PhotoReport::informationAndCameraModel()
{
    QFETCH(int, unit);
    // A file per data row, so that the second row cannot pass on the report of the first.
    const QString pdf = pdfPath(QStringLiteral("information-%1").arg(unit));
    PhotoReport report;
    ReportDetails details;
    details.company = QStringLiteral("Thermo Services Ltd");
    details.reportNumber = QStringLiteral("2026-117");
    report.setDetails(details);
    QVERIFY(report.write(pdf, sampleInput(2, unit)));
    QCOMPARE(pdfInfoField(pdf, "Title"), QStringLiteral("IR_0042.bmp"));
    QCOMPARE(pdfInfoField(pdf, "Creator"), QStringLiteral("Kelvo 1.03"));

    const QString page1 = pdfText(pdf, 1);
    const QStringList values = informationTexts(unit);
    const QString sign = unit == 0 ? celsius : fahrenheit;
    // The values are fetched by their ImageInfo row, so a report that puts a value beside the
    // wrong label fails. The unit is the exception: it is checked as the bare sign.
    const QVector<QPair<QString, QString>> pairs = {
        { "Camera model:", "KX-14" },
        { "Date/Time:", values.at(ImageInfo::DateTimeRow) },
        { "File name:", values.at(ImageInfo::FileNameRow) },
        { "File size:", values.at(ImageInfo::FileSizeRow) },
        { "Dimensions:", values.at(ImageInfo::DimensionsRow) },
        { "Resolution:", values.at(ImageInfo::ResolutionRow) },
        { "Unit:", sign },
        { "Emissivity:", values.at(ImageInfo::EmissivityRow) },
        { "Center temperature:", values.at(ImageInfo::CenterTempRow) },
        { "Average temperature:", values.at(ImageInfo::AverageTempRow) },
        { "High temperature:", values.at(ImageInfo::HighTempRow) },
        { "Low temperature:", values.at(ImageInfo::LowTempRow) },
    };
    QVERIFY(containsLine(page1, "^\\s*Photo information\\s*$"));
    QVERIFY(containsLine(page1, "^\\s*Remarks\\s*$"));
    for (const auto& pair : pairs) {
        // Only white space may lie between a label and its value. The page's text goes into the
        // message, since a failure can hardly be understood without it.
        QVERIFY2(containsLine(page1, escaped(pair.first) + "\\s+" + escaped(pair.second)),
            qPrintable(pair.first + ' ' + pair.second + '\n' + page1));
    }
    // The program names itself in the footer only, never as the camera.
    QVERIFY(!page1.contains("Model:  ") && !containsLine(page1, "Model:\\s+Kelvo"));
    // The sign of the other unit must not appear anywhere on the page, table title and scale
    // included.
    QVERIFY(!page1.contains(unit == 0 ? fahrenheit : celsius));
    // Header and footer.
    QVERIFY2(
        containsLine(page1, "^\\s*Thermo Services Ltd\\s+Report 2026-117\\s*$"), qPrintable(page1));
    QVERIFY(containsLine(page1, "^\\s*Page 1 of 1\\s+Kelvo 1\\.03\\s*$"));
}

void tst_PhotoReport::tableFromModel()
{
    // The window hands over its measurement model; the report prints its display texts under
    // the report's own column titles.
    QStandardItemModel model(0, 5);
    // Titles that the report must not print; the search for "header" at the end would find them.
    model.setHorizontalHeaderLabels({ "not", "these", "header", "texts", "!" });
    for (int row = 0; row < 3; ++row) {
        QList<QStandardItem*> items;
        for (const QString& text : measurementRow(row))
            items.append(new QStandardItem(text));
        // The model takes ownership of the items.
        model.appendRow(items);
    }
    // No rows of its own, so the three counted below come from the model.
    ReportInput input = sampleInput(0);
    input.readTable(model);
    QCOMPARE(input.columnCount, 5);
    QCOMPARE(input.rows.size(), 3);

    const QString pdf = pdfPath("table");
    QVERIFY(PhotoReport().write(pdf, input));
    const QString text = pdfText(pdf, 1);
    QVERIFY2(containsLine(text, "^\\s*Measurements \\(" + celsius + "\\)\\s*$"), qPrintable(text));
    QVERIFY2(containsLine(text, "^\\s*Name\\s+Type\\s+High\\s+Low\\s+Avg\\s*$"), qPrintable(text));
    // Row 1 of measurementRow: the high value 35.0 + 1 / 10.0 is printed as 35.1.
    QVERIFY(containsLine(text, "^\\s*S2\\s+Line\\s+35\\.1\\s+21\\.0\\s+27\\.4\\s*$"));
    QVERIFY(!text.contains("header"));
}

void tst_PhotoReport::longRemarkInFourScriptsReadsBackWhole()
{
    ReportInput input = sampleInput(3);
    input.remarks = longRemark();
    QCOMPARE(input.remarks.size(), 3000);
    const QString pdf = pdfPath("long-remark");
    PhotoReport report;
    QVERIFY(report.write(pdf, input));
    QVERIFY2(report.missingCharacters().isEmpty(), qPrintable(report.missingCharacters()));
    // More than one page means that text had to be carried over a page break, which is what the
    // search below is about.
    QVERIFY(pdfPageCount(pdf) >= 2);

    // Every character of the remark once, in its order, between the heading and the picture's
    // scale.
    const QString body = withoutSpace(bodyText(pdf));
    const QString remark = withoutSpace(input.remarks);
    const int at = body.indexOf(remark);
    // Found in one piece, so nothing is lost, added or swapped. Position 0 would be wrong too,
    // because the information table and the heading come first.
    QVERIFY2(at > 0, qPrintable(body));
    QCOMPARE(body.count(remark), 1);
    QVERIFY(body.indexOf(QStringLiteral("Remarks")) < at);
    QVERIFY(body.indexOf(QStringLiteral("20.0") + celsius) > at);
}

void tst_PhotoReport::missingFontIsTold()
{
    // Devanagari has no font on the machine; Arabic has one.
    ReportInput input = sampleInput(1);
    input.remarks
        = QStringLiteral("Motor: \u0924\u093e\u092a\u092e\u093e\u0928; "
                         "\u062f\u0631\u062c\u0629 \u0627\u0644\u062d\u0631\u0627\u0631\u0629");
    const QString pdf = pdfPath("missing-font");
    PhotoReport report;
    QVERIFY(report.write(pdf, input));
    QCOMPARE(pdfPageCount(pdf), 1);
    // The word has six characters, but its vowel sign U+093E occurs twice and is listed once, in
    // the place where it first appears. The Arabic words and the Latin text add nothing to the
    // list.
    QCOMPARE(report.missingCharacters(), QStringLiteral("\u0924\u093e\u092a\u092e\u0928"));
    QVERIFY(PhotoReport::missingFontText(report.missingCharacters()).contains(QChar(0x0924)));

    input.remarks = QStringLiteral("Lager θερμοκρασία подшипник 轴承 \u062f\u0631\u062c\u0629");
    // The same report object again: the characters missed in the first write must not linger in
    // the list of the second.
    QVERIFY(report.write(pdf, input));
    QVERIFY2(report.missingCharacters().isEmpty(), qPrintable(report.missingCharacters()));
}

void tst_PhotoReport::longTableRunsOverPagesWhole()
{
    const int rows = 200;
    const QString pdf = pdfPath("table-200");
    QVERIFY(PhotoReport().write(pdf, sampleInput(rows)));
    const int pages = pdfPageCount(pdf);
    QVERIFY(pages >= 4);

    // Every row once, in order, and the column titles at the top of every page the table
    // runs over.
    int nextRow = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY(containsLine(text, QStringLiteral("^\\s*Page %1 of %2\\s").arg(page).arg(pages)));
        const QStringList lines = text.split('\n');
        // A page counts as part of the table when a line begins with S and digits, as in "S12 ".
        // Pages without such a line need no column titles.
        const bool tablePage = text.contains(
            QRegularExpression("^\\s*S\\d+\\s", QRegularExpression::MultilineOption));
        if (tablePage)
            QVERIFY2(containsLine(text, "^\\s*Name\\s+Type\\s+High\\s+Low\\s+Avg\\s*$"),
                qPrintable(text));
        for (const QString& line : lines) {
            const QRegularExpressionMatch match
                = QRegularExpression("^\\s*S(\\d+)\\s+(\\S+)\\s+(\\S+)").match(line);
            if (!match.hasMatch())
                continue;
            QCOMPARE(match.captured(1).toInt(), nextRow + 1);
            // The third capture is the high value, which differs from row to row: S151 must show
            // 35.0 + 150 / 10.0 = 50.0.
            QCOMPARE(match.captured(3), measurementRow(nextRow).at(2));
            ++nextRow;
        }
    }
    QCOMPARE(nextRow, rows);
}

void tst_PhotoReport::colourScale_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("band");
    QTest::newRow("Celsius") << 0 << false;
    QTest::newRow("Fahrenheit with an isotherm band") << 1 << true;
}

void tst_PhotoReport::colourScale()
{
    QFETCH(int, unit);
    QFETCH(bool, band);
    ReportInput input = sampleInput(2, unit);
    if (band) {
        input.scale.hasBand = true;
        // Places along the bar as fractions, 0 at the cold end and 1 at the hot end.
        input.scale.bandFrom = 0.6;
        input.scale.bandTo = 0.9;
        input.scale.bandColour = QColor(0, 200, 0);
    }
    const QString pdf = pdfPath(QStringLiteral("scale-%1").arg(unit));
    QVERIFY(PhotoReport().write(pdf, input));

    // The ends' temperatures with the unit on one line, the low one left of the high one.
    const QString sign = unit == 0 ? celsius : fahrenheit;
    const QVector<Word> words = pdfWords(pdf, 1);
    // The number and its sign have to come out as a single word; a blank between them would leave
    // nothing to find.
    const Word low = findWord(words, input.scale.lowText + sign);
    const Word high = findWord(words, input.scale.highText + sign);
    QVERIFY2(!low.text.isEmpty() && !high.text.isEmpty(), qPrintable(pdfText(pdf, 1)));
    // Box positions are in points: less than 2 apart in height counts as the same line, and more
    // than 200 between the labels leaves room for the bar.
    QVERIFY(std::abs(low.box.center().y() - high.box.center().y()) < 2);
    QVERIFY(high.box.left() - low.box.right() > 200);

    // Between them, the bar from the palette's cold end to its hot end.
    const int dpi = 100;
    const QImage image = renderPage(pdf, 1, dpi);
    // From points, 72 to the inch, to pixels of the rendered page: at 100 dpi a position of 144
    // points is pixel 200.
    const double scale = dpi / 72.0;
    // The bar is taken to begin and end 6 points away from the labels.
    const double left = (low.box.right() + 6) * scale;
    const double right = (high.box.left() - 6) * scale;
    // The search below starts from here and tries the offsets 0, +1, -2, +3, -4 and so on in
    // pixels, 20 pixels into the bar. It stops at the first row that is clearly not white, or
    // after eight steps.
    int y = int(low.box.center().y() * scale);
    // The bar's middle row: the first row up or down from the text's centre with colour.
    for (int dy = 0;
         dy < 8 && colourDistance(image.pixel(int(left + 20), y), qRgb(255, 255, 255)) < 60; ++dy)
        y = int(low.box.center().y() * scale) + (dy % 2 ? dy : -dy);
    // (0.6 to 0.9 is the band, framed at its ends.)
    for (const double at : { 0.1, 0.45, 0.96 }) {
        const QPoint pixel(int(left + at * (right - left)), y);
        // At 0.45 the palette index is 114, so the colour is (114, 0, 141). The limit of 80 allows
        // for smoothing and for the estimated ends of the bar.
        const QRgb expected = bluetoRed().at(int(at * 255));
        QVERIFY2(colourDistance(image.pixel(pixel), expected) < 80,
            qPrintable(QStringLiteral("at %1: %2 instead of %3")
                           .arg(at)
                           .arg(QColor(image.pixel(pixel)).name(), QColor(expected).name())));
    }
    // The isotherm band's strip under the bar, only where the band is.
    bool stripSeen = false;
    for (int dy = 1; dy < 12; ++dy) {
        // 0.75 lies inside the band of 0.6 to 0.9 and has to be green in at least one of the
        // eleven rows below; 0.3 lies outside it and must not be green in any.
        const QRgb inBand = image.pixel(int(left + 0.75 * (right - left)), y + dy);
        stripSeen = stripSeen || colourDistance(inBand, qRgb(0, 200, 0)) < 60;
        QVERIFY(
            colourDistance(image.pixel(int(left + 0.3 * (right - left)), y + dy), qRgb(0, 200, 0))
            >= 60);
    }
    // Holds in both directions: without a band no strip may be drawn either.
    QCOMPARE(stripSeen, band);
}

void tst_PhotoReport::fontsEmbedded()
{
    // The same type size whatever the application's font, so the window and kelvo-export print
    // alike; every font embedded, so the texts show on any machine.
    const QString pdf = pdfPath("fonts");
    const QString plain = pdfPath("fonts-plain");
    QVERIFY(PhotoReport().write(plain, sampleInput(2)));
    const QFont before = QGuiApplication::font();
    // Family, size and letter spacing are all far from the normal ones. If any of them reached the
    // report, the words would be wider or taller and their boxes would no longer match.
    QFont odd(QStringLiteral("DejaVu Serif"), 21);
    odd.setHintingPreference(QFont::PreferFullHinting);
    odd.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QGuiApplication::setFont(odd);
    QVERIFY(PhotoReport().write(pdf, sampleInput(2)));
    // Put back before the comparisons, which leave the function when they fail; later tests would
    // otherwise run with the odd font.
    QGuiApplication::setFont(before);
    const QVector<Word> plainWords = pdfWords(plain, 1);
    const QVector<Word> oddWords = pdfWords(pdf, 1);
    QCOMPARE(oddWords.size(), plainWords.size());
    for (int i = 0; i < plainWords.size(); ++i) {
        QCOMPARE(oddWords.at(i).text, plainWords.at(i).text);
        // The whole box is compared, so both the place and the size of every word have to agree.
        QCOMPARE(oddWords.at(i).box, plainWords.at(i).box);
    }
    const Word label = findWord(pdfWords(pdf, 1), QStringLiteral("Dimensions:"));
    QVERIFY(!label.text.isEmpty());
    QVERIFY2(label.box.height() > 9 && label.box.height() < 13,
        qPrintable(QString::number(label.box.height())));

    QByteArray fonts;
    QVERIFY(runTool("pdffonts", { pdf }, &fonts));
    // pdffonts prints a line of titles and a line of dashes first; mid(2) drops them.
    const QStringList fontLines = QString::fromUtf8(fonts).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fontLines.isEmpty());
    // Has to come before the QFontInfo below, which asks what family the machine really uses for
    // the report's Arial. The blanks are removed because font names in a PDF are written without
    // them.
    ReportFonts::ensureSubstitutes();
    QVERIFY(fonts.contains(QFontInfo(QFont(ReportFonts::arial())).family().remove(' ').toUtf8()));
    QVERIFY(!fonts.contains("Serif"));
    // The three columns say whether a font is embedded, is a subset and has a map to Unicode. The
    // first and last must be yes: without the map the text could not be copied or searched
    // reliably.
    for (const QString& line : fontLines)
        QVERIFY2(
            line.contains(QRegularExpression("\\syes\\s+(yes|no)\\s+yes\\s")), qPrintable(line));
}

void tst_PhotoReport::severalShotsWithCover()
{
    ReportInput first = sampleInput(0);
    // Sixty rows need more than one page. With the cover and the first shot's page that makes at
    // least four, so the header and footer are also checked on a continued page.
    ReportInput second = sampleInput(60, 1);
    second.info[ImageInfo::FileNameRow] = QStringLiteral("IR_0043.bmp");
    second.info[ImageInfo::ModelRow] = QStringLiteral("KX-13");
    second.remarks = QStringLiteral("Second shot only");
    ReportDetails details;
    details.company = QStringLiteral("Thermo Services Ltd");
    details.reportNumber = QStringLiteral("R-7");
    details.inspector = QStringLiteral("A. Inspector");
    details.customer = QStringLiteral("Municipal Works");
    details.site = QStringLiteral("Pump station 3");
    // Given in Celsius and printed in both units: 21.5 * 1.8 + 32 = 70.7.
    details.ambient = 21.5;
    details.conditions = QStringLiteral("Overcast, dry");
    const QString pdf = pdfPath("several");
    PhotoReport report;
    report.setDetails(details);
    QVERIFY(report.write(pdf, QVector<ReportInput> { first, second }));
    QCOMPARE(pdfInfoField(pdf, "Title"), QStringLiteral("Photo report of 2 shots"));

    // The cover: the details and one summary row per shot; nothing of the shots' sections.
    const QString cover = pdfText(pdf, 1);
    for (const QString& pattern : { QStringLiteral("Company:\\s+Thermo Services Ltd"),
             QStringLiteral("Inspector:\\s+A\\. Inspector"),
             QStringLiteral("Customer:\\s+Municipal Works"),
             QStringLiteral("Site / asset:\\s+Pump station 3"),
             QStringLiteral("Ambient air:\\s+21\\.5 °C / 70\\.7 °F"),
             QStringLiteral("Conditions: Overcast, dry"), QStringLiteral("IR_0042\\.bmp\\s+KX-14"),
             QStringLiteral("IR_0043\\.bmp\\s+KX-13") })
        QVERIFY2(containsLine(cover, pattern), qPrintable(pattern + '\n' + cover));
    QVERIFY(!cover.contains("Photo information"));

    // Each shot on a page of its own; every page with the header and "page N of M".
    const int pages = pdfPageCount(pdf);
    QVERIFY(pages >= 4);
    QVERIFY(pdfText(pdf, 2).contains("IR_0042.bmp"));
    // The remark belongs to the second shot alone, so it tells whether the shots were kept apart.
    QVERIFY(!pdfText(pdf, 2).contains("Second shot only"));
    QVERIFY(pdfText(pdf, 3).contains("Second shot only"));
    QVERIFY(pdfText(pdf, 3).contains("KX-13"));
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(
            containsLine(text, "^\\s*Thermo Services Ltd\\s+Report R-7\\s*$"), qPrintable(text));
        QVERIFY(containsLine(
            text, QStringLiteral("^\\s*Page %1 of %2\\s+Kelvo 1\\.03\\s*$").arg(page).arg(pages)));
    }

    // An empty list is refused before anything is created: no cover without shots and no empty
    // file.
    QVERIFY(!report.write(pdfPath("none"), QVector<ReportInput> {}));
    QVERIFY(!QFileInfo::exists(pdfPath("none")));
}

void tst_PhotoReport::odtHasTheSameContent()
{
    ReportInput input = sampleInput(3);
    input.remarks = longRemark();
    const QString odt = m_dir.filePath("report.odt");
    QCOMPARE(PhotoReport::formatOf(odt), PhotoReport::Format::Odt);
    // The ending decides the format, in capitals or small letters.
    QCOMPARE(PhotoReport::formatOf(QStringLiteral("a.ODT")), PhotoReport::Format::Odt);
    QCOMPARE(PhotoReport::formatOf(QStringLiteral("a.pdf")), PhotoReport::Format::Pdf);
    PhotoReport report;
    ReportDetails details;
    details.company = QStringLiteral("Thermo Services Ltd");
    report.setDetails(details);
    QVERIFY(report.write(odt, input));

    QByteArray list;
    // -Z1 lists the bare names in the archive, one to a line.
    QVERIFY(runTool(QStringLiteral("unzip"), { "-Z1", odt }, &list));
    const QStringList entries = QString::fromUtf8(list).split('\n', Qt::SkipEmptyParts);
    QVERIFY(entries.contains("content.xml"));
    QVERIFY(entries.contains("mimetype"));
    // The picture and the scale's bar are in the file.
    QCOMPARE(entries.filter(QRegularExpression("^Pictures/.+")).size(), 2);
    QByteArray mimetype;
    QVERIFY(runTool(QStringLiteral("unzip"), { "-p", odt, "mimetype" }, &mimetype));
    // Compared byte for byte, so even a line break at the end of the entry would fail.
    QCOMPARE(mimetype, QByteArray("application/vnd.oasis.opendocument.text"));

    QByteArray content;
    QVERIFY(runTool(QStringLiteral("unzip"), { "-p", odt, "content.xml" }, &content));
    const QString xml = QString::fromUtf8(content);
    // Real tables: the information and the measurements, with their cells.
    QVERIFY(xml.count("<table:table ") >= 3);
    QVERIFY(xml.contains("Camera model:") && xml.contains("KX-14"));
    QVERIFY(xml.contains("Thermo Services Ltd"));
    // With the brackets around it a cell has to be the whole text of an element; a bare 21.0 could
    // also be part of a longer number.
    for (const QString& cell : measurementRow(2))
        QVERIFY2(xml.contains(">" + cell + "<"), qPrintable(cell));
    // The remark whole, its text in its order.
    QString text = xml;
    // Leaves the text of all elements in document order. The remark has no &, < or >, so no XML
    // escape can make it differ.
    text.remove(QRegularExpression("<[^>]*>"));
    QVERIFY(withoutSpace(text).contains(withoutSpace(input.remarks)));

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        qInfo("LibreOffice is not installed: its conversion of the OpenDocument text is not tried");
    else {
        // Converted into a folder of its own. soffice keeps the base name, which is why the result
        // is lo/report.pdf.
        QVERIFY(runTool(QStringLiteral("soffice"),
            { "--headless", "--convert-to", "pdf", "--outdir", m_dir.filePath("lo"), odt }));
        const QString converted = m_dir.filePath("lo/report.pdf");
        QVERIFY(withoutSpace(bodyText(converted)).contains(withoutSpace(input.remarks)));
    }
}

void tst_PhotoReport::unwritableTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << m_dir.filePath("no/such/folder/report.pdf");
    // Has to exist before the rows are run, and it stays on the disk after this object is gone. A
    // path below a plain file cannot be opened by any user, so the row does not depend on who runs
    // the test.
    QFile blocker(m_dir.filePath("plain-file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QTest::newRow("a file in place of the folder") << m_dir.filePath("plain-file/report.pdf");
}

void tst_PhotoReport::unwritableTarget()
{
    QFETCH(QString, target);
    PhotoReport report;
    QVERIFY(!report.write(target, sampleInput(3)));
    // Tells a target that could not be opened from one that failed while being written; the two
    // tests that follow expect true here.
    QVERIFY(!report.fileOpened());
    QVERIFY(!report.errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(target));
}

void tst_PhotoReport::writeErrorKeepsTheOldFile()
{
    // A disk that fills up while the report is written: the write fails, the report says so,
    // and the report it was to replace stays as it was, with no temporary file left behind.
    QTemporaryDir dir;
    const QString target = dir.filePath("report.pdf");
    QVERIFY(PhotoReport().write(target, sampleInput(3)));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();
    QVERIFY(oldBytes.startsWith("%PDF"));

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which would end the process. Ignored, it lets the
    // write return an error, which the report can then handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    PhotoReport report;
    const bool written = report.write(target, sampleInput(60, 1));
    // Restored before the first check: a failing QVERIFY returns at once, and the limit would then
    // hit every file written later, the test's own log included.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(report.fileOpened());
    // Opened again by name, so a file put in the place of the old one would be read here and found
    // different.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "report.pdf" });
}

void tst_PhotoReport::fullDiskKeepsTheOldFile()
{
    // A real disk that fills while the report is written: the report is larger than the room
    // left, the writer says why, and the report it was to replace stays whole.
    SmallDisk disk(1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString target = disk.path() + QStringLiteral("/report.pdf");
    QVERIFY(PhotoReport().write(target, sampleInput(3)));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();

    // Rendered in memory first, to learn how large this report is. Half of that left free means
    // the write surely begins but cannot finish.
    const QByteArray document
        = PhotoReport::render({ sampleInput(60, 1) }, ReportDetails(), PhotoReport::Format::Pdf);
    QVERIFY(document.startsWith("%PDF"));
    QVERIFY(disk.leaveFree(document.size() / 2));
    PhotoReport report;
    QVERIFY(!report.write(target, sampleInput(60, 1)));
    // The text of the system's own error for a full disk, not a general message.
    QCOMPARE(report.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QVERIFY(report.fileOpened());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be seen.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({ QStringLiteral(".filler"), QStringLiteral("report.pdf") }));
}

void tst_PhotoReport::findingsWithClasses()
{
    // S2 16 K over the reference: class 1 from the table; S3 set to 4 by hand with the
    // inspector's texts; S1 is the reference and no finding.
    ReportInput input = sampleInput(3);
    ShotFindings kept;
    // Keyed by the shape's name: S3 carries the class set by hand and the inspector's two texts.
    kept.shapes.insert(QStringLiteral("S3"),
        { 4, QStringLiteral("loose lug"), QStringLiteral("tighten at next stop") });
    input.criteriaName = CriteriaTable::similarComponents().name;
    // Measured against S1 at 20.0, S2 lies 36.0 - 20.0 = 16.0 over and S3 21.5 - 20.0 = 1.5.
    input.findings = evaluateFindings({ "S1", "S2", "S3" }, { 20.0, 36.0, 21.5 }, 0, 0,
        std::nullopt, CriteriaTable::similarComponents(), kept);
    // A second shot gives the report its cover; a report with one shot starts directly with the
    // shot's information.
    ReportInput second = sampleInput(0);
    second.info[ImageInfo::FileNameRow] = QStringLiteral("IR_0043.bmp");
    const QString pdf = pdfPath("findings");
    QVERIFY(PhotoReport().write(pdf, QVector<ReportInput> { input, second }));

    // The cover's summary, then the shot's own findings under the table's name.
    const QString cover = pdfText(pdf, 1);
    QVERIFY2(containsLine(cover,
                 "IR_0042\\.bmp\\s+S2\\s+36\\.0" + celsius + "\\s+16\\.0" + celsius
                     + "\\s+1\\s+major discrepancy"),
        qPrintable(cover));
    QVERIFY2(containsLine(cover,
                 "IR_0042\\.bmp\\s+S3\\s+21\\.5" + celsius + "\\s+1\\.5" + celsius
                     + "\\s+4 \\(by hand\\)\\s+tighten at next stop"),
        qPrintable(cover));
    QVERIFY(!containsLine(cover, "IR_0042\\.bmp\\s+S1\\s"));
    QString shot;
    // The pages after the cover are joined, so the check does not depend on where the findings
    // fall.
    for (int page = 2; page <= pdfPageCount(pdf); ++page)
        shot += pdfText(pdf, page);
    QVERIFY2(containsLine(shot, "^\\s*Findings \\(criteria: Similar components\\)\\s*$"),
        qPrintable(shot));
    // On the shot's own pages the numbers stand without the unit sign that the cover puts after
    // them.
    QVERIFY(containsLine(shot, "S3\\s+21\\.5\\s+1\\.5\\s+4 \\(by hand\\)\\s+loose lug"));
}

QTEST_MAIN(tst_PhotoReport)
#include "tst_photoreport.moc"
