/*
 * Builds the report as one rich text document and paints it page by page. The constructor sets the
 * font, measures the page into header, body and footer, and then adds the content in reading
 * order: a cover for several shots or the details for a single one, followed by each shot. The add
 * methods write at the shared cursor m_cursor and must leave it at the document's end, since the
 * next one continues there. paint() then shows one body-high slice of the document per page and
 * draws the header and footer around it, outside the document.
 */
#include "reportdocument.h"

#include "languagecode.h"
#include "reportfonts.h"
#include "temperatureunit.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QRawFont>
#include <QSet>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// A text of the context "Report" marked elsewhere with QT_TRANSLATE_NOOP.
QString translated(const char* text)
{
    return QCoreApplication::translate("Report", text);
}

QString widgetText(const char* text)
{
    return QCoreApplication::translate("Widget", text);
}

// The report's type sizes in points, the same for the window and kelvo-export.
constexpr qreal basePoints = 10.0;
constexpr qreal smallPoints = 8.0;
constexpr qreal headingPoints = 12.0;
constexpr qreal titlePoints = 16.0;

// The page's margins in millimetres, and the picture's widest and highest in 1/96 inch.
constexpr qreal sideMarginMm = 15.0;
constexpr qreal topMarginMm = 10.0;
constexpr qreal pictureWidth = 480.0;
constexpr qreal pictureHeight = 360.0;

// The information block's rows: two label and value pairs each.
struct InfoPair
{
    const char* label; // in the context "Widget"
    ImageInfo::Row row;
};

// Pairs are placed two to a table row in this order, so neighbours such as high and low
// temperature stand side by side. Inserting a single entry shifts all later ones to the other
// half.
const InfoPair infoPairs[] = {
    { QT_TRANSLATE_NOOP("Widget", "Camera model:"), ImageInfo::ModelRow },
    { QT_TRANSLATE_NOOP("Widget", "Date/Time:"), ImageInfo::DateTimeRow },
    { QT_TRANSLATE_NOOP("Widget", "File name:"), ImageInfo::FileNameRow },
    { QT_TRANSLATE_NOOP("Widget", "File size:"), ImageInfo::FileSizeRow },
    { QT_TRANSLATE_NOOP("Widget", "Dimensions:"), ImageInfo::DimensionsRow },
    { QT_TRANSLATE_NOOP("Widget", "Resolution:"), ImageInfo::ResolutionRow },
    { QT_TRANSLATE_NOOP("Widget", "Unit:"), ImageInfo::UnitRow },
    { QT_TRANSLATE_NOOP("Widget", "Emissivity:"), ImageInfo::EmissivityRow },
    { QT_TRANSLATE_NOOP("Widget", "Center temperature:"), ImageInfo::CenterTempRow },
    { QT_TRANSLATE_NOOP("Widget", "Average temperature:"), ImageInfo::AverageTempRow },
    { QT_TRANSLATE_NOOP("Widget", "High temperature:"), ImageInfo::HighTempRow },
    { QT_TRANSLATE_NOOP("Widget", "Low temperature:"), ImageInfo::LowTempRow },
};

QFont sized(QFont font, qreal points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QTextCharFormat charFormat(const QFont& font)
{
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

// The colour bar of the scale: the palette from cold (left) to hot, the isotherm band framed
// in its colour with a strip under it.
QImage colourBar(const ReportColourScale& scale)
{
    const int width = int(scale.colours.size());
    const int barHeight = 12;
    const int stripHeight = 4;
    QImage bar(width, barHeight + stripHeight, QImage::Format_RGB32);
    bar.fill(Qt::white);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < barHeight; ++y)
            bar.setPixel(x, y, scale.colours.at(x));
    }
    if (scale.hasBand) {
        // The band's ends are fractions of the scale and may come in either order or lie outside
        // it; they are sorted and limited to 0 through 1.
        const double from = std::clamp(std::min(scale.bandFrom, scale.bandTo), 0.0, 1.0);
        const double to = std::clamp(std::max(scale.bandFrom, scale.bandTo), 0.0, 1.0);
        // With 256 colours a band from 0.25 to 0.5 covers the columns 64 to 128. An end at 1.0
        // would give column 256, one past the image, hence the limit to width - 1. The right end
        // never falls before the left, so even a very narrow band stays one pixel wide.
        const int left = std::min(width - 1, int(from * width));
        const int right = std::max(left, std::min(width - 1, int(to * width)));
        const QRgb band = scale.bandColour.rgb();
        for (int x = left; x <= right; ++x) {
            // The loop draws the top and bottom edges of the frame and fills the strip; the two
            // upright edges follow below.
            bar.setPixel(x, 0, band);
            bar.setPixel(x, barHeight - 1, band);
            for (int y = barHeight; y < barHeight + stripHeight; ++y)
                bar.setPixel(x, y, band);
        }
        for (int y = 0; y < barHeight; ++y) {
            bar.setPixel(left, y, band);
            bar.setPixel(right, y, band);
        }
    }
    return bar;
}

// Inserts text with the degree signs of the units (℃, ℉) in the family of the unit signs: the
// base family lacks them, and which fallback Qt would take differs between the window and
// kelvo-export.
void insertText(QTextCursor cursor, const QString& text, const QTextCharFormat& format)
{
    QTextCharFormat unitFormat = format;
    unitFormat.setFontFamily(ReportFonts::simsun());
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar(0x2103) && text.at(i) != QChar(0x2109))
            continue;
        // For "20.5℃" the sign is at index 4: "20.5" goes in with the normal format, "℃" with the
        // unit format, and start becomes 5, which leaves an empty rest for the last insertion.
        cursor.insertText(text.mid(start, i - start), format);
        cursor.insertText(text.mid(i, 1), unitFormat);
        start = i + 1;
    }
    cursor.insertText(text.mid(start), format);
}

} // namespace

namespace {

QString classText(const Severity& severity)
{
    // Class 0 stands for no class and leaves the cell empty. A class set by hand is marked, so 3
    // reads "3 (by hand)" in English.
    if (severity.severityClass == 0)
        return QString();
    const QString number = QString::number(severity.severityClass);
    return severity.byHand ? QCoreApplication::translate("Report", "%1 (by hand)").arg(number)
                           : number;
}

QString deltaText(const FindingRow& row, const QLocale& locale)
{
    return row.hasDelta ? locale.toString(row.delta, 'f', 1) : QString();
}

} // namespace

QString ReportDocument::programLine()
{
    // The two literals are joined at compile time, so KELVO_VERSION must be defined as a string
    // literal. The PDF's creator entry uses this line as well as the footer.
    return QStringLiteral("Kelvo " KELVO_VERSION);
}

// The device serves for measuring here and must outlive this object, as the layout keeps a pointer
// to it. The first shot's language decides the base font and the number format of the whole
// report, also where later shots carry another language.
ReportDocument::ReportDocument(
    const QVector<ReportInput>& shots, const ReportDetails& details, QPagedPaintDevice* device)
    : m_details(details)
    , m_language(shots.isEmpty() ? QString() : shots.first().language)
    , m_cursor(&m_document)
{
    // Comes before the first font is made, so that the fonts below can already make use of the
    // substitutes.
    ReportFonts::ensureSubstitutes();
    m_document.documentLayout()->setPaintDevice(device);
    // Device pixels per 1/96 inch: a device of 1200 dpi gives 12.5. The header and footer need it
    // for their line width because they are painted in device pixels.
    m_pxPerInch96 = device->logicalDpiY() / 96.0;

    // Every attribute set, so that nothing is taken from the application's font: the window's
    // and kelvo-export's differ.
    m_base = QFont(ReportFonts::baseFamily(m_language));
    m_base.setPointSizeF(basePoints);
    m_base.setWeight(QFont::Normal);
    m_base.setStyle(QFont::StyleNormal);
    m_base.setStyleHint(QFont::SansSerif);
    m_base.setStyleStrategy(QFont::PreferDefault);
    m_base.setHintingPreference(QFont::PreferNoHinting);
    m_base.setKerning(true);
    m_base.setStretch(QFont::Unstretched);
    m_base.setLetterSpacing(QFont::PercentageSpacing, 100);
    m_base.setWordSpacing(0);
    m_base.setCapitalization(QFont::MixedCase);
    m_base.setUnderline(false);
    m_base.setFixedPitch(false);
    m_small = sized(m_base, smallPoints);
    m_document.setDefaultFont(m_base);
    QTextOption option = m_document.defaultTextOption();
    // A word longer than the line, a file name or a remark without blanks, is broken where it
    // must, never cut.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    // Qt gives a document a margin of its own by default; the margins come from m_body instead,
    // and both together would narrow the text.
    m_document.setDocumentMargin(0);

    // Millimetres to device pixels: at 1200 dpi one millimetre is about 47.2 pixels, so the side
    // margin of 15 mm is about 709. The device must have no page margins itself, or they would be
    // added to these.
    const qreal dpmm = device->logicalDpiX() / 25.4;
    const qreal width = device->width();
    const qreal height = device->height();
    const qreal side = sideMarginMm * dpmm;
    const qreal top = topMarginMm * dpmm;
    // Header and footer are each two and a half lines of the small font high, so a change of that
    // font also changes the room left for the body.
    const qreal band = QFontMetricsF(m_small, device).lineSpacing() * 2.5;
    m_header = QRectF(side, top, width - 2 * side, band);
    m_footer = QRectF(side, height - top - band, width - 2 * side, band);
    m_body = QRectF(side, m_header.bottom(), width - 2 * side, m_footer.top() - m_header.bottom());
    // The document is paginated to the body alone, not to the paper. paint() relies on this: page
    // n of the document is exactly the slice that begins at n times this height.
    m_document.setPageSize(m_body.size());

    // A single shot gets no cover and follows its details on the same page. With a cover every
    // shot starts a new page, the first one included.
    const bool cover = shots.size() > 1;
    if (cover)
        addCover(shots);
    else if (!m_details.isEmpty())
        addDetails(true);
    for (int i = 0; i < shots.size(); ++i)
        addShot(shots.at(i), cover || i > 0);
}

void ReportDocument::addHeading(const QString& text, bool onNewPage)
{
    QTextBlockFormat block;
    block.setTopMargin(onNewPage ? 0 : 10);
    block.setBottomMargin(4);
    block.setPageBreakPolicy(
        onNewPage ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    // A new document already contains one empty block. The first heading takes that block over;
    // inserting another would leave a blank line at the top of the report.
    if (!m_document.isEmpty() || m_cursor.position() > 0)
        m_cursor.insertBlock(block, charFormat(sized(m_base, headingPoints, true)));
    else {
        m_cursor.setBlockFormat(block);
        m_cursor.setCharFormat(charFormat(sized(m_base, headingPoints, true)));
    }
    insertText(m_cursor, text, m_cursor.charFormat());
}

void ReportDocument::addParagraph(const QString& text)
{
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(m_base));
    insertText(m_cursor, text, m_cursor.charFormat());
}

void ReportDocument::addPairs(const QVector<QPair<QString, QString>>& pairs)
{
    // Rounds up, so an odd count leaves the last half row blank: 5 pairs need 3 rows.
    const int rows = int(pairs.size() + 1) / 2;
    if (rows == 0)
        return;
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(1);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({ QTextLength(QTextLength::PercentageLength, 22),
        QTextLength(QTextLength::PercentageLength, 28),
        QTextLength(QTextLength::PercentageLength, 22),
        QTextLength(QTextLength::PercentageLength, 28) });
    // The table gets a block of its own after the preceding text. insertTable() then moves
    // m_cursor into the first cell, which is why endTable() must follow before anything else is
    // added.
    m_cursor.insertBlock();
    QTextTable* table = m_cursor.insertTable(rows, 4, format);
    for (int i = 0; i < pairs.size(); ++i) {
        const int row = i / 2;
        // Each pair takes two columns: pair 3 goes to row 1, with its label in column 2 and its
        // value in column 3.
        const int column = (i % 2) * 2;
        insertText(table->cellAt(row, column).firstCursorPosition(), pairs.at(i).first,
            charFormat(m_base));
        insertText(table->cellAt(row, column + 1).firstCursorPosition(), pairs.at(i).second,
            charFormat(m_base));
    }
    endTable();
}

// Makes a table that holds only its title row; the caller appends the rows and must call
// endTable() when done. There must be as many weights as titles, since each weight sets the width
// of one column.
QTextTable* ReportDocument::addRuledTable(const QStringList& titles, const QVector<int>& weights)
{
    QTextTableFormat format;
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    // Marks the first row as a header, which the layout repeats when the table runs on to another
    // page.
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    int sum = 0;
    for (int weight : weights)
        sum += weight;
    QVector<QTextLength> widths;
    // The weights are shares of their sum: 3, 2, 2, 2, 2, 5 add up to 16, so the first column gets
    // 18.75 percent and the last 31.25. The check of the sum avoids a division by zero.
    for (int weight : weights)
        widths.append(
            QTextLength(QTextLength::PercentageLength, sum > 0 ? 100.0 * weight / sum : 0));
    format.setColumnWidthConstraints(widths);
    m_cursor.insertBlock();
    QTextTable* table = m_cursor.insertTable(1, int(titles.size()), format);
    const QTextCharFormat bold = charFormat(sized(m_base, basePoints, true));
    for (int column = 0; column < titles.size(); ++column) {
        QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cell.setBlockFormat(centred);
        insertText(cell, titles.at(column), bold);
    }
    return table;
}

void ReportDocument::endTable()
{
    // The end of the document lies behind the table just made, because content is only ever added
    // at the end.
    m_cursor.movePosition(QTextCursor::End);
}

void ReportDocument::insertImage(const QImage& image, const QSizeF& size)
{
    // The text refers to a picture by name and finds it among the document's resources. The
    // counter keeps the names apart; a repeated name would replace the earlier picture.
    const QString name = QStringLiteral("kelvo-picture-%1.png").arg(++m_images);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    m_cursor.insertImage(format);
}

void ReportDocument::addDetails(bool withLogo)
{
    const ReportDetails& d = m_details;
    if (withLogo && !d.logo.isEmpty()) {
        QImageReader reader(d.logo);
        // Applies the orientation stored in the file, so that a photographed logo stands upright.
        reader.setAutoTransform(true);
        const QImage logo = reader.read();
        // A logo that cannot be read is left out, and the rest of the details still appears.
        if (!logo.isNull()) {
            m_cursor.insertBlock();
            // The logo is fitted into 200 by 80 units with its proportions kept: 1000×200 becomes
            // 200×40. Small ones are enlarged, so 50×40 becomes 100×80.
            const QSizeF size = QSizeF(logo.size()).scaled(QSizeF(200, 80), Qt::KeepAspectRatio);
            insertImage(logo, size);
        }
    }
    // The cover calls this method whether or not there are details; returning here spares it a
    // heading with nothing below.
    if (d.isEmpty())
        return;
    addHeading(QCoreApplication::translate("Report", "Inspection details"));
    QVector<QPair<QString, QString>> pairs;
    // Leaves out empty values, so the filled fields close up in the table and their column depends
    // on what precedes them. The labels are marked for translation at the call and looked up here.
    const auto add = [&pairs](const char* label, const QString& value) {
        if (!value.isEmpty())
            pairs.append({ translated(label), value });
    };
    add(QT_TRANSLATE_NOOP("Report", "Company:"), d.company);
    add(QT_TRANSLATE_NOOP("Report", "Report number:"), d.reportNumber);
    add(QT_TRANSLATE_NOOP("Report", "Inspector:"), d.inspector);
    add(QT_TRANSLATE_NOOP("Report", "Certification:"), d.certification);
    add(QT_TRANSLATE_NOOP("Report", "Customer:"), d.customer);
    add(QT_TRANSLATE_NOOP("Report", "Site / asset:"), d.site);
    add(QT_TRANSLATE_NOOP("Report", "Inspection date:"), d.date);
    // Tests whether a value is present, not whether it differs from zero: 0 °C is printed. Both
    // units always appear, so 20 reads "20.0 °C / 68.0 °F" with the English locale.
    if (d.ambient) {
        const QLocale locale = LanguageCode::locale(m_language);
        add(QT_TRANSLATE_NOOP("Report", "Ambient air:"),
            locale.toString(*d.ambient, 'f', 1) + QStringLiteral(" °C / ")
                + locale.toString(kelvo::inUnit(*d.ambient, 1), 'f', 1) + QStringLiteral(" °F"));
    }
    add(QT_TRANSLATE_NOOP("Report", "Humidity:"), d.humidity);
    add(QT_TRANSLATE_NOOP("Report", "Wind:"), d.wind);
    add(QT_TRANSLATE_NOOP("Report", "Sun:"), d.sun);
    add(QT_TRANSLATE_NOOP("Report", "Distance:"), d.distance);
    addPairs(pairs);
    if (!d.conditions.isEmpty()) {
        addParagraph(QCoreApplication::translate("Report", "Conditions:"));
        // Continues the paragraph that addParagraph() has just begun, so label and text share a
        // line.
        insertText(m_cursor, QStringLiteral(" ") + d.conditions, m_cursor.charFormat());
    }
}

void ReportDocument::addCover(const QVector<ReportInput>& shots)
{
    QTextBlockFormat block;
    block.setBottomMargin(12);
    // Formats the document's first, still empty block instead of inserting one, so the cover has
    // to be added before any other content.
    m_cursor.setBlockFormat(block);
    m_cursor.setCharFormat(charFormat(sized(m_base, titlePoints, true)));
    insertText(m_cursor, QCoreApplication::translate("Report", "Thermographic inspection report"),
        m_cursor.charFormat());
    addParagraph(QCoreApplication::translate("Report", "Shots: %1").arg(shots.size()));
    addDetails(true);
    addFindingsSummary(shots);
}

void ReportDocument::addFindingsSummary(const QVector<ReportInput>& shots)
{
    const QLocale locale = LanguageCode::locale(m_language);
    // Heading and table are made at the first row that is a finding. Without any, the cover goes
    // straight on to the list of shots.
    QTextTable* findings = nullptr;
    for (const ReportInput& shot : shots) {
        for (const FindingRow& row : shot.findings) {
            if (!row.isFinding())
                continue;
            if (!findings) {
                addHeading(QCoreApplication::translate("Report", "Findings"));
                findings = addRuledTable(
                    { QCoreApplication::translate("Report", "Shot"),
                        QCoreApplication::translate("Report", "Shape"),
                        QCoreApplication::translate("Report", "Value"), QStringLiteral("\u0394T"),
                        QCoreApplication::translate("Report", "Class"),
                        QCoreApplication::translate("Report", "Recommended action") },
                    { 3, 2, 2, 2, 2, 5 });
            }
            findings->appendRows(1);
            // The appended row is the last one; row 0 holds the titles.
            const int r = findings->rows() - 1;
            // Taken for each shot, because shots in different units can share this table. That is
            // also why the sign stands in every cell and not in the heading.
            const QString sign = kelvo::unitText(shot.unit);
            const QStringList cells = { shot.infoText(ImageInfo::FileNameRow), row.shape,
                locale.toString(row.high, 'f', 1) + sign,
                row.hasDelta ? deltaText(row, locale) + sign : QString(), classText(row.severity),
                row.severity.action };
            // The cells are filled by position, so their order must match the titles given to
            // addRuledTable() above.
            for (int column = 0; column < cells.size(); ++column)
                insertText(findings->cellAt(r, column).firstCursorPosition(), cells.at(column),
                    charFormat(m_base));
        }
    }
    // Moves the cursor out of the table; otherwise the next heading would land inside its first
    // cell.
    if (findings)
        endTable();
    addHeading(QCoreApplication::translate("Report", "Shots"));
    QTextTable* table = addRuledTable({ QCoreApplication::translate("Report", "Shot"),
                                          widgetText("Camera model:").remove(QLatin1Char(':')),
                                          QCoreApplication::translate("Report", "Date") },
        { 4, 2, 3 });
    for (const ReportInput& shot : shots) {
        table->appendRows(1);
        const int row = table->rows() - 1;
        insertText(table->cellAt(row, 0).firstCursorPosition(),
            shot.infoText(ImageInfo::FileNameRow), charFormat(m_base));
        insertText(table->cellAt(row, 1).firstCursorPosition(), shot.infoText(ImageInfo::ModelRow),
            charFormat(m_base));
        insertText(table->cellAt(row, 2).firstCursorPosition(),
            shot.infoText(ImageInfo::DateTimeRow), charFormat(m_base));
    }
    endTable();
}

void ReportDocument::addShot(const ReportInput& input, bool onNewPage)
{
    QTextBlockFormat block;
    block.setBottomMargin(6);
    block.setPageBreakPolicy(
        onNewPage ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    // As in addHeading(), the empty first block is taken over when nothing has been written yet,
    // which is the case for a single shot without details.
    if (m_cursor.position() > 0 || !m_document.isEmpty())
        m_cursor.insertBlock(block, charFormat(sized(m_base, headingPoints, true)));
    else {
        m_cursor.setBlockFormat(block);
        m_cursor.setCharFormat(charFormat(sized(m_base, headingPoints, true)));
    }
    insertText(m_cursor, input.infoText(ImageInfo::FileNameRow), m_cursor.charFormat());

    // The calls from here on set the order of the sections. Those without data add nothing, so a
    // shot without remarks or findings shows no empty heading.
    addHeading(widgetText(QT_TRANSLATE_NOOP("Widget", "Photo information")));
    addInformation(input);
    addRemarks(input);
    addPicture(input);
    addColourScale(input);
    addMeasurements(input);
    addFindings(input);
}

void ReportDocument::addInformation(const ReportInput& input)
{
    QVector<QPair<QString, QString>> pairs;
    for (const InfoPair& pair : infoPairs) {
        QString value = input.infoText(pair.row);
        // ImageInfo::modelName() gives an empty text for a code it does not list; the report
        // prints a word instead of a blank. Other empty values stay blank.
        if (pair.row == ImageInfo::ModelRow && value.isEmpty())
            value = QCoreApplication::translate("Report", "unknown");
        pairs.append({ widgetText(pair.label), value });
    }
    addPairs(pairs);
}

void ReportDocument::addRemarks(const ReportInput& input)
{
    if (input.remarks.isEmpty())
        return;
    addHeading(widgetText(QT_TRANSLATE_NOOP("Widget", "Remarks")));
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(m_base));
    // Each line of the remark a paragraph of its own.
    insertText(m_cursor, input.remarks, m_cursor.charFormat());
}

void ReportDocument::addPicture(const ReportInput& input)
{
    // A ready picture is preferred. Only without one is makePicture called, if it is set; when
    // neither gives an image the section is skipped.
    const QImage picture
        = input.picture.isNull() && input.makePicture ? input.makePicture() : input.picture;
    if (picture.isNull())
        return;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(8);
    m_cursor.insertBlock(centred);
    // Whole units, so that a view of the shot a pixel wider or narrower (the window's) takes the
    // same place as the shot's own picture (kelvo-export's).
    const QSizeF size
        = QSizeF(picture.size()).scaled(QSizeF(pictureWidth, pictureHeight), Qt::KeepAspectRatio);
    insertImage(picture, QSizeF(std::round(size.width()), std::round(size.height())));
}

void ReportDocument::addColourScale(const ReportInput& input)
{
    const ReportColourScale& scale = input.scale;
    if (scale.isEmpty())
        return;
    const QString sign = kelvo::unitText(input.unit);
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setAlignment(Qt::AlignHCenter);
    // The table is as wide as the widest picture and is centred like it, with the low value on the
    // left, the bar in the middle and the high value on the right.
    format.setWidth(QTextLength(QTextLength::FixedLength, pictureWidth));
    format.setColumnWidthConstraints({ QTextLength(QTextLength::PercentageLength, 15),
        QTextLength(QTextLength::PercentageLength, 70),
        QTextLength(QTextLength::PercentageLength, 15) });
    m_cursor.insertBlock();
    QTextTable* table = m_cursor.insertTable(1, 3, format);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCursor low = table->cellAt(0, 0).firstCursorPosition();
    low.setBlockFormat(right);
    insertText(low, scale.lowText + sign, charFormat(m_base));
    // insertImage() writes at m_cursor, so the cursor is placed in the middle cell for this one
    // call.
    m_cursor = table->cellAt(0, 1).firstCursorPosition();
    // The middle column is 70 percent of 480, or 336 units, less 2 of padding on each side. The
    // bar at 326.4 stays just inside and does not stretch the column.
    insertImage(colourBar(scale), QSizeF(pictureWidth * 0.68, 14));
    // This cursor stands at the start of the document. Only endTable() below takes it back to the
    // end, so nothing may be written through m_cursor in between.
    m_cursor = QTextCursor(&m_document);
    insertText(
        table->cellAt(0, 2).firstCursorPosition(), scale.highText + sign, charFormat(m_base));
    endTable();
}

void ReportDocument::addMeasurements(const ReportInput& input)
{
    // Limits the count to the columns that are really described, so that the title loop cannot
    // read past the list.
    const int columns = std::min(input.columnCount, int(input.columns.size()));
    if (input.rows.isEmpty() || columns == 0)
        return;
    addHeading(QCoreApplication::translate("Report", "Measurements (%1)")
                   .arg(kelvo::unitText(input.unit)));
    QStringList titles;
    QVector<int> weights;
    for (int column = 0; column < columns; ++column) {
        titles.append(input.columns.at(column).title);
        weights.append(input.columns.at(column).weight);
    }
    QTextTable* table = addRuledTable(titles, weights);
    // All rows are added at once because their number is known. Measurement row 0 goes into table
    // row 1, below the titles.
    table->appendRows(int(input.rows.size()));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    for (int row = 0; row < input.rows.size(); ++row) {
        for (int column = 0; column < columns; ++column) {
            QTextCursor cell = table->cellAt(row + 1, column).firstCursorPosition();
            cell.setBlockFormat(centred);
            insertText(cell, input.cellText(row, column), charFormat(m_base));
        }
    }
    endTable();
}

void ReportDocument::addFindings(const ReportInput& input)
{
    // The findings are collected first, so that the heading and table appear only when at least
    // one row qualifies.
    QVector<FindingRow> rows;
    for (const FindingRow& row : input.findings) {
        if (row.isFinding())
            rows.append(row);
    }
    if (rows.isEmpty())
        return;
    const QLocale locale = LanguageCode::locale(m_language);
    addHeading(
        QCoreApplication::translate("Report", "Findings (criteria: %1)").arg(input.criteriaName));
    QTextTable* table = addRuledTable(
        { QCoreApplication::translate("Report", "Shape"),
            widgetText(QT_TRANSLATE_NOOP("Widget", "High")), QStringLiteral("\u0394T"),
            QCoreApplication::translate("Report", "Class"),
            QCoreApplication::translate("Report", "Probable cause"),
            QCoreApplication::translate("Report", "Recommended action") },
        { 2, 2, 2, 2, 4, 5 });
    for (const FindingRow& row : rows) {
        table->appendRows(1);
        const int r = table->rows() - 1;
        // The order follows the titles above. A row without a difference or a class leaves that
        // cell empty, and the columns after it keep their place.
        const QStringList cells = { row.shape, locale.toString(row.high, 'f', 1),
            deltaText(row, locale), classText(row.severity), row.cause, row.severity.action };
        for (int column = 0; column < cells.size(); ++column)
            insertText(table->cellAt(r, column).firstCursorPosition(), cells.at(column),
                charFormat(m_base));
    }
    endTable();
}

// The painter must already be active on the device, which then stands on its first page; newPage()
// is therefore called only from the second page on. False means that a page could not be started
// and the output is incomplete.
bool ReportDocument::paint(QPainter& painter, QPagedPaintDevice& device)
{
    const int pages = pageCount();
    const qreal pageHeight = m_document.pageSize().height();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage())
            return false;
        paintHeader(painter, m_header);
        painter.save();
        const QRectF clip(0, page * pageHeight, m_body.width(), pageHeight);
        // Moves the slice of this page to the top of the body: on the second page the document's y
        // of one page height lands on m_body.top(). The clip set next is therefore in document
        // coordinates, and restore() returns to page coordinates for the footer.
        painter.translate(m_body.left(), m_body.top() - clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line that starts the next page begins exactly on this page's end; the layout draws
        // what touches the clip, so it ends just before.
        context.clip = clip.adjusted(0, 0, 0, -1);
        // Fixes the text colour, which the layout would otherwise take from the application's
        // palette; under a dark theme that could be light text on white paper.
        context.palette.setColor(QPalette::Text, Qt::black);
        m_document.documentLayout()->draw(&painter, context);
        painter.restore();
        paintFooter(painter, m_footer, page);
    }
    return true;
}

void ReportDocument::paintHeader(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.setFont(m_small);
    painter.setPen(Qt::black);
    // The text stands at the bottom of the upper three quarters of the area, which leaves room for
    // the line below it.
    const QRectF text = area.adjusted(0, 0, 0, -area.height() / 4);
    const QString number = m_details.reportNumber.isEmpty()
        ? QString()
        : QCoreApplication::translate("Report", "Report %1").arg(m_details.reportNumber);
    const QFontMetricsF metrics(m_small, painter.device());
    const qreal numberWidth = metrics.horizontalAdvance(number);
    // The report number is always printed whole, and the company name is shortened to the space
    // left beside it, less a gap of 20. The lower limit of 0 covers a number wider than the page.
    const QString company = metrics.elidedText(
        m_details.company, Qt::ElideRight, std::max(0.0, text.width() - numberWidth - 20));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, company);
    painter.drawText(text, Qt::AlignRight | Qt::AlignBottom, number);
    QPen pen(Qt::black);
    // Half of 1/96 inch in device pixels: 6.25 at 1200 dpi. A fixed pixel width would change in
    // thickness with the resolution.
    pen.setWidthF(m_pxPerInch96 * 0.5);
    painter.setPen(pen);
    // An eighth of the height below the text, so the line runs at seven eighths of the header
    // area.
    painter.drawLine(QPointF(area.left(), text.bottom() + area.height() / 8),
        QPointF(area.right(), text.bottom() + area.height() / 8));
    painter.restore();
}

void ReportDocument::paintFooter(QPainter& painter, const QRectF& area, int page) const
{
    painter.save();
    painter.setFont(m_small);
    QPen pen(Qt::black);
    pen.setWidthF(m_pxPerInch96 * 0.5);
    painter.setPen(pen);
    // Reverses the header's arrangement: the line runs a quarter down the area and the text is
    // centred in the space from one third to the bottom.
    const qreal lineY = area.top() + area.height() / 4;
    painter.drawLine(QPointF(area.left(), lineY), QPointF(area.right(), lineY));
    const QRectF text = area.adjusted(0, area.height() / 3, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        QCoreApplication::translate("Report", "Page %1 of %2").arg(page + 1).arg(pageCount()));
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, programLine());
    painter.restore();
}

QString ReportDocument::missingCharacters() const
{
    // Checks the text of the document body. The company and report number in the page header are
    // covered as well, because addDetails() also puts them into the body.
    return ReportFonts::missingCharacters(m_document.toPlainText(), m_base);
}
