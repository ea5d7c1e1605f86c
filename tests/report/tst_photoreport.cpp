#include "pdfreadback.h"
#include "photoreport.h"
#include "reportfonts.h"
#include "reportgeometry.h"
#include "shotwriter.h"
#include "smalldisk.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cmath>
#include <sys/resource.h>

// Writes real reports and reads them back with poppler's tools: page count, texts, the font of
// every text run and the rendered pixels.
class tst_PhotoReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void substitutesCoverTheTexts();
    void pagesAndTableRows_data();
    void pagesAndTableRows();
    void informationAndUnit_data();
    void informationAndUnit();
    void tableFromModel();
    void remarks_data();
    void remarks();
    void pictureDrawnInPlace();
    void fontFamilies_data();
    void fontFamilies();
    void longFileNameShortened();
    void documentInformation();
    void tableRowsCentred();
    void tallFallbackRemarksShowWholeLines();
    void colourScale_data();
    void colourScale();
    void severalShots();
    void unwritableTarget_data();
    void unwritableTarget();
    void writeErrorKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();

private:
    QString pdfPath(const QString& name) const { return m_dir.filePath(name + ".pdf"); }
    ReportInput sampleInput(int rows, int unit = 0) const;

    QTemporaryDir m_dir;
    QImage m_picture;
};

using namespace PdfReadback;

namespace {

const QString celsius = QStringLiteral("\u2103");
const QString fahrenheit = QStringLiteral("\u2109");

// The texts the report's geometry is made of, measured the way the report measures them: the
// painter's default font on an A4 PDF writer with only the family changed.
class ReportMeasure
{
public:
    explicit ReportMeasure(const QString& family)
        : m_writer(&m_buffer)
    {
        ReportFonts::ensureSubstitutes();
        m_buffer.open(QIODevice::WriteOnly);
        m_writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&m_writer);
        m_font = painter.font();
        m_font.setFamily(family);
        painter.end();
    }

    ReportGeometry geometry() const
    {
        const QFontMetrics metrics(m_font, &m_writer);
        return ReportGeometry(
            m_writer.width(), m_writer.height(), metrics.height(), metrics.lineSpacing());
    }
    int width(const QString& text) const
    {
        return QFontMetrics(m_font, &m_writer).horizontalAdvance(text);
    }
    // A device point of the paintable area in points from the page's top left, as poppler's
    // text boxes give them.
    QPointF toPoints(double x, double y) const
    {
        const QPoint origin
            = m_writer.pageLayout().paintRectPixels(m_writer.resolution()).topLeft();
        const double scale = 72.0 / m_writer.resolution();
        return QPointF((origin.x() + x) * scale, (origin.y() + y) * scale);
    }
    // A device point of the paintable area in pixels of a page rendered at dpi.
    QPoint toPixels(int x, int y, int dpi) const
    {
        const QPoint origin
            = m_writer.pageLayout().paintRectPixels(m_writer.resolution()).topLeft();
        const double scale = double(dpi) / m_writer.resolution();
        return QPoint(
            int(std::lround((origin.x() + x) * scale)), int(std::lround((origin.y() + y) * scale)));
    }

private:
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QFont m_font;
};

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

struct TextRun
{
    int page;
    QString text;
    QString family;
};

// Every text run of the document with the font family it is set in.
QVector<TextRun> textRuns(const QString& pdf)
{
    QByteArray xml;
    if (!runTool("pdftohtml", { "-xml", "-i", "-stdout", "-q", pdf }, &xml))
        return {};
    QVector<TextRun> runs;
    QHash<QString, QString> families;
    int page = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("page")) {
            page = attributes.value("number").toInt();
        } else if (reader.name() == QLatin1String("fontspec")) {
            families.insert(
                attributes.value("id").toString(), attributes.value("family").toString());
        } else if (reader.name() == QLatin1String("text")) {
            const QString family = families.value(attributes.value("font").toString());
            runs.append(
                { page, reader.readElementText(QXmlStreamReader::IncludeChildElements), family });
        }
    }
    return runs;
}

Word findWord(const QVector<Word>& words, const QString& text)
{
    for (const Word& word : words) {
        if (word.text == text)
            return word;
    }
    return {};
}

int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
        + std::abs(qBlue(a) - qBlue(b));
}

// A palette from cold blue to hot red, as the scale's bar shows it.
QVector<QRgb> bluetoRed()
{
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 0, 255 - i));
    return colours;
}

bool containsLine(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

QString escaped(const QString& text)
{
    return QRegularExpression::escape(text);
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The information texts of a shot: a KX-14 with a centre of 25.3 degrees Celsius.
QStringList informationTexts(int unit)
{
    const bool f = unit != 0;
    return { "IR_0042.bmp", "KX-14", QString(), QString(), "225.6 KB", "12/17/24 10:30 AM", "0.95",
        QString::fromUtf8("320×240"), QString::fromUtf8("120×160"), f ? fahrenheit : celsius,
        f ? "77.5" : "25.3", f ? "95.0" : "35.0", f ? "68.0" : "20.0", f ? "81.3" : "27.4" };
}

QStringList measurementRow(int row)
{
    static const char* const kinds[] = { "Dot", "Line", "Rectangle", "Circle" };
    return { QStringLiteral("S%1").arg(row + 1), kinds[row % 4],
        QString::number(35.0 + row / 10.0, 'f', 1), "21.0", "27.4" };
}

} // namespace

void tst_PhotoReport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    // KELVO_KEEP_REPORTS=1 keeps the written reports for a look.
    if (qEnvironmentVariableIsSet("KELVO_KEEP_REPORTS")) {
        m_dir.setAutoRemove(false);
        qInfo() << "reports kept in" << m_dir.path();
    }
    // The picture the viewer shows of a real shot: a warm spot on a cold background.
    const ShotSpec spec = ShotWriter::makeSpec(320, 240, [](int x, int y) {
        return quint8(std::max(0.0, 250.0 - std::hypot(x - 160, y - 110) * 1.6));
    });
    const QString shot = m_dir.filePath("IR_0042.bmp");
    QVERIFY(ShotWriter::write(shot, spec));
    m_picture = QImage(shot);
    QVERIFY(!m_picture.isNull());
}

ReportInput tst_PhotoReport::sampleInput(int rows, int unit) const
{
    ReportInput input;
    input.info = informationTexts(unit);
    input.remarks = QStringLiteral("Roof over the east wing, inspected after rain.");
    input.columns = ReportColumn::measurementColumns();
    input.columnCount = 5;
    for (int row = 0; row < rows; ++row)
        input.rows.append(measurementRow(row));
    input.picture = m_picture;
    input.unit = unit;
    input.language = QStringLiteral("EN");
    input.applicationName = QStringLiteral("Kelvo");
    input.creator = QStringLiteral("Kelvo 1.03");
    input.scale.colours = bluetoRed();
    input.scale.lowText = unit == 0 ? "20.0" : "68.0";
    input.scale.highText = unit == 0 ? "35.0" : "95.0";
    return input;
}

void tst_PhotoReport::substitutesCoverTheTexts()
{
    // On a machine without the fonts the report asks for, the stand-ins must keep Arial's
    // metrics and cover the degree signs and Chinese in place of Simsun.
    ReportFonts::ensureSubstitutes();
    const QString arial = QFontInfo(QFont(ReportFonts::arial())).family();
    QVERIFY2(
        QStringList({ "Arial", "Liberation Sans", "Arimo" }).contains(arial), qPrintable(arial));
    const QRawFont simsun = QRawFont::fromFont(QFont(ReportFonts::simsun()));
    QVERIFY(simsun.isValid());
    for (const char32_t c : { U'\u2103', U'\u2109', U'\u4e2d' })
        QVERIFY2(simsun.supportsCharacter(uint(c)), qPrintable(simsun.familyName()));
}

void tst_PhotoReport::pagesAndTableRows_data()
{
    const int perPage = ReportMeasure(ReportFonts::arial()).geometry().rowsPerPage;
    QVERIFY(perPage > 1);
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVector<int>>("rowsPerTablePage");
    QTest::newRow("no rows: one page") << 0 << QVector<int> {};
    QTest::newRow("one full table page") << perPage << QVector<int> { perPage };
    QTest::newRow("one row over") << perPage + 1 << QVector<int> { perPage, 1 };
}

void tst_PhotoReport::pagesAndTableRows()
{
    QFETCH(int, rows);
    QFETCH(QVector<int>, rowsPerTablePage);
    const QString pdf = pdfPath(QStringLiteral("pages-%1").arg(rows));
    PhotoReport report;
    QVERIFY2(report.write(pdf, sampleInput(rows)), qPrintable(report.errorString()));
    QVERIFY(report.fileOpened());

    const int pages = int(rowsPerTablePage.size()) + 1;
    QCOMPARE(pdfPageCount(pdf), pages);
    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    int nextRow = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(containsLine(text, QStringLiteral("\\s%1/%2\\s*$").arg(page).arg(pages)),
            qPrintable(text));
        if (page == 1)
            continue;
        // The page holds its share of the rows, in order.
        const int count = rowsPerTablePage.at(page - 2);
        const QRegularExpression dataRow("^[ \\t]*S\\d+[ \\t]+(Dot|Line|Rectangle|Circle)[ \\t]",
            QRegularExpression::MultilineOption);
        int found = 0;
        for (auto match = dataRow.globalMatch(text); match.hasNext(); match.next())
            ++found;
        QCOMPARE(found, count);
        QVERIFY(containsLine(text, QStringLiteral("^[ \\t]*S%1[ \\t]").arg(nextRow + 1)));
        nextRow += count;
        QVERIFY(containsLine(text, QStringLiteral("^[ \\t]*S%1[ \\t]").arg(nextRow)));

        // The column lines run from the header down to the last row's line, no further.
        const int dpi = 100;
        const QImage image = renderPage(pdf, page, dpi);
        QVERIFY(!image.isNull());
        const int bottom = (count + 4) * g.lineHeight;
        const QPoint inside = measure.toPixels(g.margin, bottom - g.lineHeight / 2, dpi);
        const QPoint below = measure.toPixels(g.margin, bottom + g.lineHeight / 2, dpi);
        const auto darkNear = [&image](const QPoint& p) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (isDark(image.pixel(p.x() + dx, p.y())))
                    return true;
            }
            return false;
        };
        QVERIFY(darkNear(inside));
        QVERIFY(!darkNear(below));
    }
    QCOMPARE(nextRow, rows);
}

void tst_PhotoReport::informationAndUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("Celsius shot") << 0;
    QTest::newRow("Fahrenheit shot") << 1;
}

void tst_PhotoReport::informationAndUnit()
{
    QFETCH(int, unit);
    const QString pdf = pdfPath(QStringLiteral("information-%1").arg(unit));
    PhotoReport report;
    QVERIFY(report.write(pdf, sampleInput(2, unit)));

    const QString page1 = pdfText(pdf, 1);
    const QStringList values = informationTexts(unit);
    const QString sign = unit == 0 ? celsius : fahrenheit;
    const QString otherSign = unit == 0 ? fahrenheit : celsius;
    const QVector<QPair<QString, QString>> pairs = {
        { "Model:", "Kelvo" },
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
        QVERIFY2(containsLine(page1, escaped(pair.first) + "\\s+" + escaped(pair.second)),
            qPrintable(pair.first + ' ' + pair.second + '\n' + page1));
    }
    // The Model value is the program, not the camera model of the information panel.
    QVERIFY(!page1.contains("KX-14"));
    QVERIFY(!page1.contains(otherSign));

    const QString page2 = pdfText(pdf, 2);
    QVERIFY2(containsLine(page2, "^\\s*Unit:\\s*" + sign + "\\s*$"), qPrintable(page2));
    QVERIFY(!page2.contains(otherSign));
}

void tst_PhotoReport::tableFromModel()
{
    // The window hands over its measurement model; the report prints its display texts under
    // the report's own column titles.
    QStandardItemModel model(0, 5);
    model.setHorizontalHeaderLabels({ "not", "these", "header", "texts", "!" });
    for (int row = 0; row < 3; ++row) {
        QList<QStandardItem*> items;
        for (const QString& text : measurementRow(row))
            items.append(new QStandardItem(text));
        model.appendRow(items);
    }
    ReportInput input = sampleInput(0);
    input.readTable(model);
    QCOMPARE(input.columnCount, 5);
    QCOMPARE(input.rows.size(), 3);

    const QString pdf = pdfPath("table");
    QVERIFY(PhotoReport().write(pdf, input));
    const QString page2 = pdfText(pdf, 2);
    const QStringList lines = page2.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().trimmed(), QStringLiteral("IR_0042.bmp"));
    QVERIFY2(
        containsLine(page2, "^\\s*Name\\s+Type\\s+High\\s+Low\\s+Avg\\s*$"), qPrintable(page2));
    QVERIFY(containsLine(page2, "^\\s*S2\\s+Line\\s+35\\.1\\s+21\\.0\\s+27\\.4\\s*$"));
    QVERIFY(!page2.contains("header"));
}

void tst_PhotoReport::remarks_data()
{
    const ReportMeasure measure(ReportFonts::arial());
    const int contentWidth = measure.geometry().contentWidth;
    QString wide;
    int words = 0;
    while (measure.width(wide) < contentWidth * 3 / 2)
        wide += QStringLiteral("moisture%1 ").arg(++words);
    wide = wide.trimmed();
    QString tooLong;
    for (int line = 1; line <= 30; ++line)
        tooLong += QStringLiteral("Remark line %1\n").arg(line, 2, 10, QLatin1Char('0'));

    QTest::addColumn<QString>("remarks");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("empty remark: one line high") << QString() << 0 << QStringList();
    QTest::newRow("only empty lines: one line high")
        << QStringLiteral("\n\n") << 0 << QStringList();
    QTest::newRow("two short lines") << QStringLiteral("Roof east wing\nDrain blocked") << 2
                                     << QStringList { "Roof east wing", "Drain blocked" };
    QTest::newRow("a line wider than the content counts twice")
        << wide << 2 << QStringList { "moisture1", QStringLiteral("moisture%1").arg(words) };
    QTest::newRow("too long for the box") << tooLong << 30 << QStringList { "Remark line 01" };
}

void tst_PhotoReport::remarks()
{
    QFETCH(QString, remarks);
    QFETCH(int, lines);
    QFETCH(QStringList, shown);
    ReportInput input = sampleInput(0);
    input.remarks = remarks;
    const QString pdf = pdfPath(QStringLiteral("remarks-%1").arg(QTest::currentDataTag()));
    QVERIFY(PhotoReport().write(pdf, input));

    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    const int boxHeight = g.remarksBoxHeight(lines);
    QCOMPARE(boxHeight % g.lineSpacing, 0);
    QVERIFY(boxHeight <= g.remarksRoom());

    const QString page1 = pdfText(pdf, 1);
    for (const QString& text : shown)
        QVERIFY2(page1.contains(text), qPrintable(text + '\n' + page1));
    // Only whole lines that fit into the box are shown.
    const int fitting = boxHeight / g.lineSpacing;
    for (int line = 1; line <= 30 && remarks.startsWith("Remark line"); ++line) {
        const QString text = QStringLiteral("Remark line %1").arg(line, 2, 10, QLatin1Char('0'));
        QCOMPARE(page1.contains(text), line <= fitting);
    }

    // The picture starts one line under the box, and nothing is drawn in between.
    const int dpi = 100;
    const QImage image = renderPage(pdf, 1, dpi);
    QVERIFY(!image.isNull());
    const QRect picture = g.pictureRect(m_picture.size(), boxHeight);
    const QPoint boxBottom = measure.toPixels(g.margin, g.remarksTop() + boxHeight, dpi);
    const QPoint pictureTop = measure.toPixels(picture.center().x(), picture.top(), dpi);
    for (int y = boxBottom.y() + 1; y < pictureTop.y() - 1; ++y) {
        for (int x = boxBottom.x(); x < image.width() - boxBottom.x(); x += 3)
            QVERIFY2(isWhite(image.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(!isWhite(image.pixel(pictureTop.x(), pictureTop.y() + 2)));
}

void tst_PhotoReport::pictureDrawnInPlace()
{
    const QString pdf = pdfPath("picture");
    QVERIFY(PhotoReport().write(pdf, sampleInput(0)));
    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    const QRect place = g.pictureRect(m_picture.size(), g.remarksBoxHeight(1));

    const int dpi = 50;
    const QImage image = renderPage(pdf, 1, dpi);
    QVERIFY(!image.isNull());
    // Sample a grid over the picture's place: each point shows the shot's colour there.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const int x = place.left() + place.width() * i / 5;
            const int y = place.top() + place.height() * j / 5;
            const QPoint pixel = measure.toPixels(x, y, dpi);
            const QRgb expected
                = m_picture.pixel(m_picture.width() * i / 5, m_picture.height() * j / 5);
            const QRgb actual = image.pixel(pixel);
            const int difference = std::abs(qRed(actual) - qRed(expected))
                + std::abs(qGreen(actual) - qGreen(expected))
                + std::abs(qBlue(actual) - qBlue(expected));
            QVERIFY2(difference < 60,
                qPrintable(QStringLiteral("at %1,%2: %3 instead of %4")
                               .arg(i)
                               .arg(j)
                               .arg(QColor(actual).name(), QColor(expected).name())));
        }
    }
    // Left and right of the centred picture the page stays white.
    const QPoint left = measure.toPixels(place.left() / 2, place.center().y(), dpi);
    const QPoint right
        = measure.toPixels((place.right() + g.pageWidth) / 2, place.center().y(), dpi);
    QVERIFY(isWhite(image.pixel(left)));
    QVERIFY(isWhite(image.pixel(right)));
}

void tst_PhotoReport::fontFamilies_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("allSimsun");
    QTest::newRow("English") << QStringLiteral("EN") << false;
    QTest::newRow("German") << QStringLiteral("GER") << false;
    QTest::newRow("no language") << QString() << false;
    QTest::newRow("Chinese") << QStringLiteral("CH") << true;
}

void tst_PhotoReport::fontFamilies()
{
    QFETCH(QString, language);
    QFETCH(bool, allSimsun);
    ReportInput input = sampleInput(2);
    input.language = language;
    const QString pdf = pdfPath("fonts-" + language);
    QVERIFY(PhotoReport().write(pdf, input));

    // pdftohtml names a font by its family without spaces, e.g. LiberationSans.
    ReportFonts::ensureSubstitutes();
    const auto pdfFamily
        = [](const QString& requested) { return QFontInfo(QFont(requested)).family().remove(' '); };
    const QString arial = pdfFamily(ReportFonts::arial());
    const QString simsun = pdfFamily(ReportFonts::simsun());
    QVERIFY(arial != simsun);

    const QVector<TextRun> runs = textRuns(pdf);
    QVERIFY(runs.size() > 20);
    int unitRuns = 0;
    for (const TextRun& run : runs) {
        const bool unitSign = run.text.contains(celsius) || run.text.contains(fahrenheit);
        unitRuns += unitSign ? 1 : 0;
        const QString expected = allSimsun || unitSign ? simsun : arial;
        QVERIFY2(run.family.startsWith(expected),
            qPrintable(QStringLiteral("page %1 '%2' in %3, expected %4")
                           .arg(run.page)
                           .arg(run.text, run.family, expected)));
        if (unitSign && !allSimsun)
            QCOMPARE(run.text.trimmed(), celsius);
    }
    // The unit value and the scale's two ends on page 1, and the unit sign on the table page.
    QCOMPARE(unitRuns, 4);

    // Every font is embedded, so the texts show on any machine.
    QByteArray fonts;
    QVERIFY(runTool("pdffonts", { pdf }, &fonts));
    const QStringList fontLines = QString::fromUtf8(fonts).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fontLines.isEmpty());
    for (const QString& line : fontLines)
        QVERIFY2(
            line.contains(QRegularExpression("\\syes\\s+(yes|no)\\s+yes\\s")), qPrintable(line));
}

void tst_PhotoReport::longFileNameShortened()
{
    // A name too wide for its column is shortened in the middle: its start and its end stay,
    // and nothing reaches the right-hand column.
    ReportInput input = sampleInput(1);
    const QString name = QStringLiteral("IR_20260417_roof_east_wing_after_rain_inspection_0001.bmp");
    input.info[ImageInfo::FileNameRow] = name;
    const QString pdf = pdfPath("long-name");
    QVERIFY(PhotoReport().write(pdf, input));

    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    const QVector<Word> words = pdfWords(pdf, 1);
    const Word shown = [&words] {
        for (const Word& word : words) {
            if (word.text.startsWith("IR_2026"))
                return word;
        }
        return Word {};
    }();
    QVERIFY2(shown.text.contains(QChar(0x2026)), qPrintable(shown.text));
    QVERIFY(shown.text.endsWith("_0001.bmp"));
    QVERIFY(shown.box.right() < measure.toPoints(g.rightColumnX, 0).x());
    // The right-hand label of the same line still stands where it did.
    const Word sizeLabel = findWord(words, "size:");
    QVERIFY(sizeLabel.box.left() >= measure.toPoints(g.rightColumnX, 0).x() - 1);

    // The table page's head has the whole content width.
    const QVector<Word> head = pdfWords(pdf, 2);
    QVERIFY(!head.isEmpty());
    QVERIFY(head.first().text == name || head.first().text.contains(QChar(0x2026)));
    QVERIFY(head.first().box.right() <= measure.toPoints(g.rightEdge, 0).x());
}

void tst_PhotoReport::documentInformation()
{
    const QString pdf = pdfPath("document-information");
    QVERIFY(PhotoReport().write(pdf, sampleInput(1)));
    QCOMPARE(pdfInfoField(pdf, "Title"), QStringLiteral("IR_0042.bmp"));
    QCOMPARE(pdfInfoField(pdf, "Creator"), QStringLiteral("Kelvo 1.03"));
}

void tst_PhotoReport::tableRowsCentred()
{
    // The texts of a data row sit in the middle of their cell, as the header's do.
    const QString pdf = pdfPath("rows-centred");
    QVERIFY(PhotoReport().write(pdf, sampleInput(3)));
    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    const QVector<Word> words = pdfWords(pdf, 2);
    const double tolerance = 0.1 * measure.toPoints(0, g.lineHeight).y()
        - 0.1 * measure.toPoints(0, 0).y();
    const auto centreOfLine = [&](int line) {
        return measure.toPoints(0, line * g.lineHeight + g.lineHeight / 2).y();
    };
    QVERIFY(std::abs(findWord(words, "Name").box.center().y() - centreOfLine(3)) < tolerance);
    for (int row = 0; row < 3; ++row) {
        const Word name = findWord(words, QStringLiteral("S%1").arg(row + 1));
        QVERIFY(!name.text.isEmpty());
        QVERIFY2(std::abs(name.box.center().y() - centreOfLine(4 + row)) < tolerance,
            qPrintable(QStringLiteral("S%1 at %2, line centre %3")
                           .arg(row + 1)
                           .arg(name.box.center().y())
                           .arg(centreOfLine(4 + row))));
    }
}

void tst_PhotoReport::tallFallbackRemarksShowWholeLines()
{
    // Arabic is set in a fallback font taller than the base font: its lines take more room
    // than the base font's spacing, and the last one that fits is still shown whole.
    QString remarks;
    for (int line = 1; line <= 30; ++line)
        remarks += QStringLiteral("%1 \u0627\u0644\u0633\u0642\u0641 \u0645\u0628\u0644\u0644\n")
                       .arg(line, 2, 10, QLatin1Char('0'));
    ReportInput input = sampleInput(0);
    input.remarks = remarks;
    const QString pdf = pdfPath("remarks-arabic");
    QVERIFY(PhotoReport().write(pdf, input));

    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    const int boxHeight = g.remarksBoxHeight(30);
    const double boxTop = measure.toPoints(0, g.remarksTop()).y();
    const double boxBottom = measure.toPoints(0, g.remarksTop() + boxHeight).y();
    int shown = 0;
    for (const Word& word : pdfWords(pdf, 1)) {
        if (word.box.top() < boxTop || word.text.size() != 2 || !word.text.at(0).isDigit())
            continue;
        if (word.box.top() > boxBottom + 20)
            continue; // the scale's and the page's texts
        ++shown;
        QVERIFY2(word.box.bottom() <= boxBottom + 0.5,
            qPrintable(QStringLiteral("line %1 ends at %2, the box at %3")
                           .arg(word.text)
                           .arg(word.box.bottom())
                           .arg(boxBottom)));
    }
    // At least one line fewer than the base font would fit, and still most of the box used.
    const int baseLines = boxHeight / g.lineSpacing;
    QVERIFY2(shown < baseLines && shown >= baseLines - 2,
        qPrintable(QStringLiteral("%1 lines of %2").arg(shown).arg(baseLines)));
}

void tst_PhotoReport::colourScale_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("band");
    QTest::addColumn<QString>("remarks");
    QTest::newRow("Celsius, short remark") << 0 << false << QString();
    QTest::newRow("Fahrenheit with an isotherm band") << 1 << true << QString();
    QString full;
    for (int line = 1; line <= 30; ++line)
        full += QStringLiteral("Remark line %1\n").arg(line);
    QTest::newRow("remarks fill their room") << 0 << false << full;
}

void tst_PhotoReport::colourScale()
{
    QFETCH(int, unit);
    QFETCH(bool, band);
    QFETCH(QString, remarks);
    ReportInput input = sampleInput(2, unit);
    input.remarks = remarks;
    if (band) {
        input.scale.hasBand = true;
        input.scale.bandFrom = 0.6;
        input.scale.bandTo = 0.9;
        input.scale.bandColour = QColor(0, 200, 0);
    }
    const QString pdf = pdfPath(QStringLiteral("scale-%1").arg(QTest::currentDataTag()));
    QVERIFY(PhotoReport().write(pdf, input));

    const ReportMeasure measure(ReportFonts::arial());
    const ReportGeometry g = measure.geometry();
    const int lines = countRemarkLines(
        remarks, g.contentWidth, [&measure](const QString& t) { return measure.width(t); });
    const QRect picture = g.pictureRect(m_picture.size(), g.remarksBoxHeight(lines));
    const QRect row = g.colourScaleRow(picture, measure.width("1/2"));
    QVERIFY(!row.isEmpty());

    // The ends' temperatures with the report's unit, in the row under the picture: the low
    // one at the row's left, the high one at its right.
    const QString sign = unit == 0 ? celsius : fahrenheit;
    const QVector<Word> words = pdfWords(pdf, 1);
    const Word low = findWord(words, input.scale.lowText + sign);
    const Word high = findWord(words, input.scale.highText + sign);
    QVERIFY2(!low.text.isEmpty() && !high.text.isEmpty(), qPrintable(pdfText(pdf, 1)));
    const QRectF rowPoints(measure.toPoints(row.left(), row.top()),
        measure.toPoints(row.left() + row.width(), row.top() + row.height()));
    QVERIFY(rowPoints.contains(low.box.center()));
    QVERIFY(rowPoints.contains(high.box.center()));
    QVERIFY(std::abs(low.box.left() - rowPoints.left()) < 2);
    QVERIFY(high.box.right() <= rowPoints.right() + 1);
    QVERIFY(high.box.left() > rowPoints.center().x());
    // The page number keeps its place and is not covered.
    QVERIFY(containsLine(pdfText(pdf, 1), "\\s1/2\\s*$"));

    // The bar runs from the palette's cold end to its hot end.
    const int dpi = 100;
    const QImage image = renderPage(pdf, 1, dpi);
    const int lowWidth = measure.width(input.scale.lowText) + ReportMeasure("Simsun").width(sign);
    const int highWidth
        = measure.width(input.scale.highText) + ReportMeasure("Simsun").width(sign);
    const QRect bar = g.colourBarRect(row, lowWidth, highWidth);
    const int middle = bar.top() + bar.height() / 2;
    for (const double at : { 0.05, 0.5, 0.95 }) {
        const QPoint pixel = measure.toPixels(bar.left() + int(at * bar.width()), middle, dpi);
        const QRgb expected = bluetoRed().at(int(at * 255));
        QVERIFY2(colourDistance(image.pixel(pixel), expected) < 60,
            qPrintable(QStringLiteral("at %1: %2 instead of %3")
                           .arg(at)
                           .arg(QColor(image.pixel(pixel)).name(), QColor(expected).name())));
    }
    // The isotherm band's strip under the bar, only where the band is.
    const int stripY = bar.top() + bar.height() + g.fontHeight / 4;
    const QPoint inBand = measure.toPixels(bar.left() + int(0.75 * bar.width()), stripY, dpi);
    const QPoint outside = measure.toPixels(bar.left() + int(0.3 * bar.width()), stripY, dpi);
    QCOMPARE(colourDistance(image.pixel(inBand), qRgb(0, 200, 0)) < 60, band);
    QVERIFY(isWhite(image.pixel(outside)));
}

void tst_PhotoReport::severalShots()
{
    // Two shots in one document: the first without measurements (page 1 only), the second
    // with a table over two pages. Pages are numbered through the whole document.
    const int perPage = ReportMeasure(ReportFonts::arial()).geometry().rowsPerPage;
    ReportInput first = sampleInput(0);
    ReportInput second = sampleInput(perPage + 1, 1);
    second.info[ImageInfo::FileNameRow] = QStringLiteral("IR_0043.bmp");
    second.remarks = QStringLiteral("Second shot only");
    const QString pdf = pdfPath("several");
    PhotoReport report;
    QVERIFY(report.write(pdf, QVector<ReportInput> { first, second }));

    QCOMPARE(pdfPageCount(pdf), 4);
    QCOMPARE(pdfInfoField(pdf, "Title"), QStringLiteral("Photo report of 2 shots"));
    const QStringList expectedHeads = { "Photo information", "Photo information", "IR_0043.bmp",
        "IR_0043.bmp" };
    for (int page = 1; page <= 4; ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(containsLine(text, QStringLiteral("\\s%1/4\\s*$").arg(page)), qPrintable(text));
        QCOMPARE(text.split('\n', Qt::SkipEmptyParts).first().trimmed(),
            expectedHeads.at(page - 1));
    }
    QVERIFY(pdfText(pdf, 1).contains("IR_0042.bmp"));
    QVERIFY(!pdfText(pdf, 1).contains("Second shot only"));
    QVERIFY(pdfText(pdf, 2).contains("Second shot only"));
    QVERIFY(pdfText(pdf, 3).contains(fahrenheit));
    QVERIFY(containsLine(pdfText(pdf, 4), QStringLiteral("^\\s*S%1\\s").arg(perPage + 1)));

    QVERIFY(!report.write(pdfPath("none"), QVector<ReportInput> {}));
    QVERIFY(!QFileInfo::exists(pdfPath("none")));
}

void tst_PhotoReport::unwritableTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << m_dir.filePath("no/such/folder/report.pdf");
    QFile blocker(m_dir.filePath("plain-file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QTest::newRow("a file in place of the folder") << m_dir.filePath("plain-file/report.pdf");
}

void tst_PhotoReport::unwritableTarget()
{
    QFETCH(QString, target);
    PhotoReport report;
    QVERIFY(!report.write(target, sampleInput(3)));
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
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    PhotoReport report;
    const bool written = report.write(target, sampleInput(60, 1));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(report.fileOpened());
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

    const QByteArray document = PhotoReport::render({ sampleInput(60, 1) });
    QVERIFY(document.startsWith("%PDF"));
    QVERIFY(disk.leaveFree(document.size() / 2));
    PhotoReport report;
    QVERIFY(!report.write(target, sampleInput(60, 1)));
    QCOMPARE(report.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QVERIFY(report.fileOpened());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({ QStringLiteral(".filler"), QStringLiteral("report.pdf") }));
}

QTEST_MAIN(tst_PhotoReport)
#include "tst_photoreport.moc"
