/*
 * Draws a report on a QPainter that writes PDF into a QSaveFile, which replaces the target only
 * after drawing and writing succeeded. write() owns the file, the PDF writer and the painter;
 * ReportPainter derives fonts, geometry and page count once in its constructor, and drawAll() then
 * draws the first page and the table pages. Vertical positions are mostly whole report lines
 * turned into device units by line(). The painter's font is shared state: the drawing methods
 * expect the base font on entry, and code that sets another one puts the base font back.
 */
#include "photoreport.h"

#include "reportfonts.h"
#include "reportgeometry.h"
#include "temperatureunit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// Looks the text up when it is drawn, so the translation installed at that moment counts. The
// context must stay the same as in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// the source text is shown.
QString translated(const char* text)
{
    return QCoreApplication::translate("Widget", text);
}

// The fixed label texts that size the two label columns of the information block, so that the
// longest German labels fit. They are measured, never shown, and so never translated.
const char* const narrowLabelSample = "Emissionsgrad: ";
const char* const wideLabelSample = "Durchschnittliche Temperatur: ";

// A gap between a label column and its value, in device units.
constexpr int valueGap = 23;

// The row selects the value from the input, and drawInfoPair() also uses it to pick out the two
// rows it treats specially.
struct InfoPair
{
    const char* label;
    ImageInfo::Row row;
};

struct InfoLine
{
    int line; // in report lines from the top of the page
    bool wideLabels; // label column sized by the wide sample
    InfoPair left;
    InfoPair right;
};

const InfoLine infoLines[] = {
    { 3, false, { QT_TRANSLATE_NOOP("Widget", "Model:"), ImageInfo::ModelRow },
        { QT_TRANSLATE_NOOP("Widget", "Date/Time:"), ImageInfo::DateTimeRow } },
    { 4, false, { QT_TRANSLATE_NOOP("Widget", "File name:"), ImageInfo::FileNameRow },
        { QT_TRANSLATE_NOOP("Widget", "File size:"), ImageInfo::FileSizeRow } },
    { 5, false, { QT_TRANSLATE_NOOP("Widget", "Dimensions:"), ImageInfo::DimensionsRow },
        { QT_TRANSLATE_NOOP("Widget", "Resolution:"), ImageInfo::ResolutionRow } },
    { 6, false, { QT_TRANSLATE_NOOP("Widget", "Unit:"), ImageInfo::UnitRow },
        { QT_TRANSLATE_NOOP("Widget", "Emissivity:"), ImageInfo::EmissivityRow } },
    { 8, true, { QT_TRANSLATE_NOOP("Widget", "Center temperature:"), ImageInfo::CenterTempRow },
        { QT_TRANSLATE_NOOP("Widget", "Average temperature:"), ImageInfo::AverageTempRow } },
    { 9, true, { QT_TRANSLATE_NOOP("Widget", "High temperature:"), ImageInfo::HighTempRow },
        { QT_TRANSLATE_NOOP("Widget", "Low temperature:"), ImageInfo::LowTempRow } },
};

QFont withWeight(QFont font, int weight)
{
    font.setWeight(weight);
    return font;
}

QFont withFamily(QFont font, const QString& family)
{
    font.setFamily(family);
    return font;
}

// Draws the pages of one report on a painter that is active on a PDF writer.
class ReportPainter
{
public:
    // The base font is the painter's default font with only its family changed; the size stays.
    ReportPainter(QPainter& painter, QPdfWriter& writer, const ReportInput& input)
        : m_painter(painter)
        , m_writer(writer)
        , m_input(input)
        , m_base(withFamily(painter.font(), ReportFonts::baseFamily(input.language)))
        , m_bold(withWeight(m_base, 75))
        , m_unitFont(withFamily(m_base, ReportFonts::simsun()))
        , m_baseMetrics(m_base, &writer)
        , m_unitMetrics(m_unitFont, &writer)
        , m_geometry(
              writer.width(), writer.height(), m_baseMetrics.height(), m_baseMetrics.lineSpacing())
        , m_columnCount(std::min(input.columnCount, int(input.columns.size())))
        , m_rowCount(int(input.rows.size()))
        , m_pageCount(m_geometry.pageCount(m_rowCount))
    {
        m_painter.setFont(m_base);
        // This pen stays set for the whole report, so the rules and the table grid share one
        // thickness.
        QPen pen = m_painter.pen();
        pen.setWidth(2);
        m_painter.setPen(pen);
    }

    // The page count includes the first page, which exists as soon as the painter has begun, so
    // newPage() comes only before table pages. With a count of 3 the loop passes 0 and 1, drawn as
    // pages 2/3 and 3/3. A failed newPage() abandons the report.
    bool drawAll()
    {
        drawFirstPage();
        for (int page = 0; page < m_pageCount - 1; ++page) {
            if (!m_writer.newPage())
                return false;
            drawTablePage(page);
        }
        return true;
    }

private:
    // Serves both as the position of line n and as the height of n lines: with a line height of
    // 200, line(3) is 600 and line(1) is 200.
    int line(int n) const { return n * m_geometry.lineHeight; }

    void drawFirstPage()
    {
        const ReportGeometry& g = m_geometry;
        const int m = g.margin;
        const int cw = g.contentWidth;

        m_painter.setFont(m_bold);
        m_painter.drawText(QRect(m, line(2), cw, line(1)), Qt::AlignLeft | Qt::AlignVCenter,
            translated(QT_TRANSLATE_NOOP("Widget", "Photo information")));
        m_painter.setFont(m_base);
        m_painter.drawLine(m, line(3), m + cw, line(3));

        // Both samples are measured in the base font, so the value columns stay in the same place
        // whichever language the labels are shown in.
        const int narrow = m_baseMetrics.horizontalAdvance(QLatin1String(narrowLabelSample));
        const int wide = m_baseMetrics.horizontalAdvance(QLatin1String(wideLabelSample));
        for (const InfoLine& info : infoLines) {
            const int labelWidth = info.wideLabels ? wide : narrow;
            drawInfoPair(m, line(info.line), labelWidth, info.left);
            drawInfoPair(g.rightColumnX, line(info.line), labelWidth, info.right);
        }

        m_painter.setFont(m_bold);
        m_painter.drawText(QRect(m, line(11), cw, line(1)), Qt::AlignLeft | Qt::AlignVCenter,
            translated(QT_TRANSLATE_NOOP("Widget", "Remarks")));
        m_painter.setFont(m_base);
        m_painter.drawLine(m, line(12), m + cw, line(12));

        // The order matters: the line count sets the height of the remarks box, and that height
        // then decides where the picture goes.
        const int lines = countRemarkLines(
            m_input.remarks, cw,
            [this](const QString& text) { return m_baseMetrics.horizontalAdvance(text); },
            g.remarkLinesThatMatter());
        const int boxHeight = g.remarksBoxHeight(lines);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // visibleRemarks() gets the same option that the text is drawn with, so both wrap by the
        // same rules and the cut falls on a line break that is really drawn.
        m_painter.drawText(
            QRectF(m, g.remarksTop(), cw, boxHeight), visibleRemarks(option, boxHeight), option);

        drawPicture(g.pictureRect(m_input.picture.size(), boxHeight));
        drawPageNumber(1);
    }

    // The remarks up to the last whole line that fits into the box. The painter would clip the
    // rest, but a line just below the box would still sit invisibly in the file and turn up
    // when the text is copied or searched.
    QString visibleRemarks(const QTextOption& option, int boxHeight) const
    {
        const QString& remarks = m_input.remarks;
        // Rounds down to whole lines: a box of 1000 with a spacing of 300 holds 3. The check
        // avoids a division by zero, and a result of 0 leaves no text at all.
        const int fitting = m_geometry.lineSpacing > 0 ? boxHeight / m_geometry.lineSpacing : 0;
        QString laidOut = remarks;
        // QTextLayout breaks at a line separator but not at a newline. Swapping one character for
        // one keeps the positions equal, so textStart() below can be used as an index into the
        // original remarks.
        laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laidOut, m_base, &m_writer);
        layout.setTextOption(option);
        int end = remarks.size();
        layout.beginLayout();
        for (int index = 0;; ++index) {
            QTextLine textLine = layout.createLine();
            if (!textLine.isValid())
                break;
            // The width has to be set before the next createLine(), since it determines where the
            // following line starts.
            textLine.setLineWidth(m_geometry.contentWidth);
            // The index counts from 0, so with 3 fitting lines index 3 is the fourth line, the
            // first to be left out.
            if (index == fitting) {
                end = textLine.textStart();
                break;
            }
        }
        layout.endLayout();
        QString visible = remarks.left(end);
        // A cut right after a newline would leave an empty last line. For "a\nb" with one fitting
        // line, end is 2 and the "a\n" that remains becomes "a".
        if (end < remarks.size() && visible.endsWith(QLatin1Char('\n')))
            visible.chop(1);
        return visible;
    }

    void drawInfoPair(int x, int y, int labelWidth, const InfoPair& pair)
    {
        const int height = line(1);
        m_painter.drawText(QRect(x, y, labelWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
            translated(pair.label));

        // With x 100 and a label width of 400 the value starts at 523.
        const int valueX = x + labelWidth + valueGap;
        if (pair.row == ImageInfo::ModelRow) {
            drawValue(valueX, y, m_input.applicationName, m_baseMetrics);
        } else if (pair.row == ImageInfo::UnitRow) {
            // The degree signs are drawn in the family "Simsun", whatever the language.
            m_painter.setFont(m_unitFont);
            drawValue(valueX, y, m_input.infoText(pair.row), m_unitMetrics);
            m_painter.setFont(m_base);
        } else {
            drawValue(valueX, y, m_input.infoText(pair.row), m_baseMetrics);
        }
    }

    // The metrics must belong to the font currently set on the painter, otherwise the rectangle
    // does not match the width of the drawn text.
    void drawValue(int x, int y, const QString& text, const QFontMetrics& metrics)
    {
        m_painter.drawText(QRect(x, y, metrics.horizontalAdvance(text), line(1)),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    void drawPicture(const QRect& target)
    {
        // An empty place means there is no room or nothing to show, and the page is finished
        // without a picture.
        if (target.isEmpty())
            return;
        const QImage& picture = m_input.picture;
        if (picture.width() > target.width() || picture.height() > target.height()) {
            // Larger than its place: the file holds the picture at the size it is shown.
            const QImage scaled
                = picture.scaled(target.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
            m_painter.drawImage(target.topLeft(), scaled);
        } else {
            // Enlarged by the PDF reader without smoothing, which looks like a fast scaling but
            // keeps the file to the picture's own pixels.
            m_painter.drawImage(target, picture);
        }
    }

    void drawPageNumber(int page)
    {
        const QString text = QStringLiteral("%1/%2").arg(page).arg(m_pageCount);
        m_painter.drawText(m_geometry.pageNumberRect(m_baseMetrics.horizontalAdvance(text)),
            Qt::AlignRight | Qt::AlignBottom, text);
    }

    void drawTablePage(int page)
    {
        const ReportGeometry& g = m_geometry;
        const int m = g.margin;
        const int rx = g.rightEdge;
        const int lineHeight = line(1);
        const int rows = g.rowsOnTablePage(m_rowCount, page);
        const int unitHeight = m_unitMetrics.height();

        const QString fileName = m_input.infoText(ImageInfo::FileNameRow);
        m_painter.drawText(
            QRect(m, line(1), m_baseMetrics.horizontalAdvance(fileName), g.fontHeight),
            Qt::AlignLeft | Qt::AlignBottom, fileName);

        const QString unitLabel
            = QStringLiteral("%1: ").arg(translated(QT_TRANSLATE_NOOP("Widget", "Unit")));
        // The label is measured in the base font and the sign starts where it ends. Both
        // rectangles use the unit font's height, so their bottom edges agree.
        const int unitLabelWidth = m_baseMetrics.horizontalAdvance(unitLabel);
        m_painter.drawText(QRect(m, line(2), unitLabelWidth, unitHeight),
            Qt::AlignLeft | Qt::AlignBottom, unitLabel);
        const QString sign = kelvo::unitText(m_input.unit);
        m_painter.setFont(m_unitFont);
        m_painter.drawText(
            QRect(m + unitLabelWidth, line(2), m_unitMetrics.horizontalAdvance(sign), unitHeight),
            Qt::AlignLeft | Qt::AlignBottom, sign);
        m_painter.setFont(m_base);

        // Index 0 is the second page of the document, hence the 2.
        drawPageNumber(page + 2);

        m_painter.drawLine(m, line(3), rx, line(3));
        m_painter.drawLine(m, line(4), rx, line(4));

        QVector<int> weights;
        for (int column = 0; column < m_columnCount; ++column)
            weights.append(m_input.columns.at(column).weight);
        const QVector<int> widths = g.columnWidths(weights);

        const int tableBottom = line(rows + 4);
        int x = m;
        for (int column = 0; column < m_columnCount; ++column) {
            m_painter.drawLine(x, line(3), x, tableBottom);
            m_painter.drawText(QRect(x, line(3), widths.at(column), lineHeight), Qt::AlignCenter,
                m_input.columns.at(column).title);
            x += widths.at(column);
        }
        // Drawn at the right edge instead of the running x, so it meets the ends of the horizontal
        // rules whatever the widths add up to.
        m_painter.drawLine(rx, line(3), rx, tableBottom);

        // With 40 rows per page, table page 1 starts at row 40.
        const int firstRow = page * g.rowsPerPage;
        for (int i = 0; i < rows; ++i) {
            const int y = line(4) + i * lineHeight;
            x = m;
            for (int column = 0; column < m_columnCount; ++column) {
                m_painter.drawText(QRect(x, y, widths.at(column), lineHeight),
                    Qt::AlignHCenter | Qt::AlignBottom, m_input.cellText(firstRow + i, column));
                x += widths.at(column);
            }
            m_painter.drawLine(m, y + lineHeight, rx, y + lineHeight);
        }
    }

    QPainter& m_painter;
    QPdfWriter& m_writer;
    // Held by reference, so the input must outlive this object; write() creates and uses it within
    // one expression.
    const ReportInput& m_input;
    // Members are initialised in the order declared here, and each step builds on earlier ones:
    // fonts, metrics, geometry, page count. Moving one up would make it read an unset value.
    const QFont m_base;
    const QFont m_bold;
    const QFont m_unitFont;
    // Built for the PDF writer, so that measured widths are in its units and not the screen's.
    const QFontMetrics m_baseMetrics;
    const QFontMetrics m_unitMetrics;
    const ReportGeometry m_geometry;
    // Limited to the columns actually supplied, so that the loops never index past the list.
    const int m_columnCount;
    const int m_rowCount;
    const int m_pageCount;
};

} // namespace

bool PhotoReport::write(const QString& fileName, const ReportInput& input)
{
    // Reset first, so the accessors describe this call and not an earlier one.
    m_fileOpened = false;
    m_errorString.clear();

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    m_fileOpened = true;

    ReportFonts::ensureSubstitutes();
    bool drawn = false;
    {
        // The block destroys the painter and then the writer, which still refers to the file,
        // before the file is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter;
        if (painter.begin(&writer)) {
            drawn = ReportPainter(painter, writer, input).drawAll();
            // end() stands first so that it also runs after failed drawing; the other way round,
            // && would skip it.
            drawn = painter.end() && drawn;
        }
    }
    if (!drawn) {
        // Discards the temporary file and leaves the target as it was. fileOpened() stays true,
        // because the target could be opened.
        file.cancelWriting();
        m_errorString = QStringLiteral("The report could not be drawn");
        return false;
    }
    // Errors from writes made during drawing also surface here, since QSaveFile remembers them and
    // refuses to commit.
    if (!file.commit()) {
        m_errorString = file.errorString();
        return false;
    }
    return true;
}
