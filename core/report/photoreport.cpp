#include "photoreport.h"

#include "atomicfilewriter.h"
#include "reportfonts.h"
#include "reportgeometry.h"
#include "temperatureunit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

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
    ReportPainter(QPainter& painter, QPdfWriter& writer, const ReportInput& input, QFont font)
        : m_painter(painter)
        , m_writer(writer)
        , m_input(input)
        , m_base(withFamily(font, ReportFonts::baseFamily(input.language)))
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
    }

    // The pages this shot takes: page 1 and its table pages.
    int pageCount() const { return m_pageCount; }

    // Draws this shot's pages, numbered from firstPage of totalPages; a shot after the first
    // starts on a new page.
    bool draw(int firstPage, int totalPages)
    {
        m_firstPage = firstPage;
        m_totalPages = totalPages;
        if (firstPage > 1 && !m_writer.newPage())
            return false;
        m_painter.setFont(m_base);
        QPen pen = m_painter.pen();
        pen.setWidth(2);
        m_painter.setPen(pen);
        drawFirstPage();
        for (int page = 0; page < m_pageCount - 1; ++page) {
            if (!m_writer.newPage())
                return false;
            drawTablePage(page);
        }
        return true;
    }

private:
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

        const int lines = countRemarkLines(
            m_input.remarks, cw,
            [this](const QString& text) { return m_baseMetrics.horizontalAdvance(text); },
            g.remarkLinesThatMatter());
        const int boxHeight = g.remarksBoxHeight(lines);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_painter.drawText(
            QRectF(m, g.remarksTop(), cw, boxHeight), visibleRemarks(option, boxHeight), option);

        const QRect picture = g.pictureRect(m_input.shownPictureSize(), boxHeight);
        drawPicture(picture);
        drawColourScale(picture);
        drawPageNumber(0);
    }

    // The remarks up to the last whole line that fits into the box. Lines are placed the way
    // the painter places them, each as high as the fonts it holds: a line set in a taller
    // fallback font (Hebrew, Arabic) takes more room than the base font's spacing, and one that
    // only partly fits would be cut in half at the box. Hidden lines are left out of the file
    // too, so they do not turn up when the text is copied or searched.
    QString visibleRemarks(const QTextOption& option, int boxHeight) const
    {
        const QString& remarks = m_input.remarks;
        QString laidOut = remarks;
        laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laidOut, m_base, &m_writer);
        layout.setTextOption(option);
        const qreal leading = m_baseMetrics.leading();
        qreal y = -leading;
        int end = remarks.size();
        layout.beginLayout();
        for (;;) {
            QTextLine textLine = layout.createLine();
            if (!textLine.isValid())
                break;
            textLine.setLineWidth(m_geometry.contentWidth);
            y = std::ceil(y + leading);
            y += textLine.height();
            if (y > boxHeight) {
                end = textLine.textStart();
                break;
            }
        }
        layout.endLayout();
        QString visible = remarks.left(end);
        if (end < remarks.size() && visible.endsWith(QLatin1Char('\n')))
            visible.chop(1);
        return visible;
    }

    void drawInfoPair(int x, int y, int labelWidth, const InfoPair& pair)
    {
        const int height = line(1);
        m_painter.drawText(QRect(x, y, labelWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
            translated(pair.label));

        const int valueX = x + labelWidth + valueGap;
        const int room = m_geometry.infoValueRoom(valueX);
        if (pair.row == ImageInfo::ModelRow) {
            drawValue(valueX, y, m_input.applicationName, m_baseMetrics, room);
        } else if (pair.row == ImageInfo::UnitRow) {
            // The degree signs are drawn in the family "Simsun", whatever the language.
            m_painter.setFont(m_unitFont);
            drawValue(valueX, y, m_input.infoText(pair.row), m_unitMetrics, room);
            m_painter.setFont(m_base);
        } else {
            drawValue(valueX, y, m_input.infoText(pair.row), m_baseMetrics, room);
        }
    }

    // A value too wide for its room is shortened in the middle ("IR_2026…_0001.bmp"), so the
    // start and the end of a file name stay readable and nothing runs into the next column.
    void drawValue(int x, int y, const QString& text, const QFontMetrics& metrics, int room)
    {
        const QString shown = metrics.horizontalAdvance(text) > room
            ? metrics.elidedText(text, Qt::ElideMiddle, room)
            : text;
        m_painter.drawText(QRect(x, y, metrics.horizontalAdvance(shown), line(1)),
            Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    QString unitSign() const { return kelvo::unitText(m_input.unit); }

    // A temperature of the scale: the number in the base font, the unit sign after it in the
    // family of the unit signs. Returns the width it takes; draws only when draw is set.
    int scaleLabel(int x, int y, const QString& number, bool draw)
    {
        const QString sign = unitSign();
        const int numberWidth = m_baseMetrics.horizontalAdvance(number);
        const int signWidth = m_unitMetrics.horizontalAdvance(sign);
        if (draw) {
            m_painter.drawText(
                QRect(x, y, numberWidth, line(1)), Qt::AlignLeft | Qt::AlignVCenter, number);
            m_painter.setFont(m_unitFont);
            m_painter.drawText(QRect(x + numberWidth, y, signWidth, line(1)),
                Qt::AlignLeft | Qt::AlignVCenter, sign);
            m_painter.setFont(m_base);
        }
        return numberWidth + signWidth;
    }

    // The colour scale under the picture: the low end's temperature, the bar of the shown
    // palette from cold to hot, the high end's temperature, and the isotherm band over the bar.
    void drawColourScale(const QRect& picture)
    {
        const ReportColourScale& scale = m_input.scale;
        if (scale.isEmpty())
            return;
        const ReportGeometry& g = m_geometry;
        const QRect row
            = g.colourScaleRow(picture, m_baseMetrics.horizontalAdvance(pageNumberText(0)));
        const int lowWidth = scaleLabel(0, 0, scale.lowText, false);
        const int highWidth = scaleLabel(0, 0, scale.highText, false);
        const QRect bar = g.colourBarRect(row, lowWidth, highWidth);
        if (bar.isEmpty())
            return;
        scaleLabel(row.left(), row.top(), scale.lowText, true);
        scaleLabel(bar.left() + bar.width() + g.scaleGap(), row.top(), scale.highText, true);

        QImage colours(int(scale.colours.size()), 1, QImage::Format_RGB32);
        for (int i = 0; i < scale.colours.size(); ++i)
            colours.setPixel(i, 0, scale.colours.at(i));
        m_painter.drawImage(bar, colours);
        m_painter.save();
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(bar);
        if (scale.hasBand) {
            const double from = std::clamp(std::min(scale.bandFrom, scale.bandTo), 0.0, 1.0);
            const double to = std::clamp(std::max(scale.bandFrom, scale.bandTo), 0.0, 1.0);
            const int left = bar.left() + int(from * bar.width());
            const int right = bar.left() + int(to * bar.width());
            const int mark = std::max(1, g.fontHeight / 4);
            // A strip in the isotherm's colour under the band, and the band framed on the bar.
            m_painter.fillRect(
                QRect(left, bar.top() + bar.height() + mark / 2, std::max(1, right - left), mark),
                scale.bandColour);
            QPen pen = m_painter.pen();
            pen.setColor(scale.bandColour);
            pen.setWidth(std::max(2, mark / 3));
            m_painter.setPen(pen);
            m_painter.drawRect(QRect(left, bar.top(), std::max(1, right - left), bar.height()));
        }
        m_painter.restore();
    }

    void drawPicture(const QRect& target)
    {
        if (target.isEmpty())
            return;
        const QImage picture = m_input.picture.isNull() && m_input.makePicture
            ? m_input.makePicture()
            : m_input.picture;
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

    // The number of this shot's page (0 its page 1) within the whole document.
    QString pageNumberText(int page) const
    {
        return QStringLiteral("%1/%2").arg(m_firstPage + page).arg(m_totalPages);
    }

    void drawPageNumber(int page)
    {
        const QString text = pageNumberText(page);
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

        QString fileName = m_input.infoText(ImageInfo::FileNameRow);
        if (m_baseMetrics.horizontalAdvance(fileName) > g.contentWidth)
            fileName = m_baseMetrics.elidedText(fileName, Qt::ElideMiddle, g.contentWidth);
        m_painter.drawText(
            QRect(m, line(1), m_baseMetrics.horizontalAdvance(fileName), g.fontHeight),
            Qt::AlignLeft | Qt::AlignBottom, fileName);

        const QString unitLabel
            = QStringLiteral("%1: ").arg(translated(QT_TRANSLATE_NOOP("Widget", "Unit")));
        const int unitLabelWidth = m_baseMetrics.horizontalAdvance(unitLabel);
        m_painter.drawText(QRect(m, line(2), unitLabelWidth, unitHeight),
            Qt::AlignLeft | Qt::AlignBottom, unitLabel);
        const QString sign = unitSign();
        m_painter.setFont(m_unitFont);
        m_painter.drawText(
            QRect(m + unitLabelWidth, line(2), m_unitMetrics.horizontalAdvance(sign), unitHeight),
            Qt::AlignLeft | Qt::AlignBottom, sign);
        m_painter.setFont(m_base);

        drawPageNumber(page + 1);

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
        m_painter.drawLine(rx, line(3), rx, tableBottom);

        const int firstRow = page * g.rowsPerPage;
        for (int i = 0; i < rows; ++i) {
            const int y = line(4) + i * lineHeight;
            x = m;
            for (int column = 0; column < m_columnCount; ++column) {
                m_painter.drawText(QRect(x, y, widths.at(column), lineHeight), Qt::AlignCenter,
                    m_input.cellText(firstRow + i, column));
                x += widths.at(column);
            }
            m_painter.drawLine(m, y + lineHeight, rx, y + lineHeight);
        }
    }

    QPainter& m_painter;
    QPdfWriter& m_writer;
    const ReportInput& m_input;
    const QFont m_base;
    const QFont m_bold;
    const QFont m_unitFont;
    const QFontMetrics m_baseMetrics;
    const QFontMetrics m_unitMetrics;
    const ReportGeometry m_geometry;
    const int m_columnCount;
    const int m_rowCount;
    const int m_pageCount;
    int m_firstPage = 1;
    int m_totalPages = 1;
};

} // namespace

bool PhotoReport::write(const QString& fileName, const ReportInput& input)
{
    return write(fileName, QVector<ReportInput> { input });
}

QString PhotoReport::documentTitle(const QVector<ReportInput>& shots)
{
    if (shots.size() == 1)
        return shots.first().infoText(ImageInfo::FileNameRow);
    return QCoreApplication::translate("Widget", "Photo report of %1 shots").arg(shots.size());
}

bool PhotoReport::write(const QString& fileName, const QVector<ReportInput>& shots)
{
    m_errorString.clear();
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    m_fileOpened = folder.isDir() && folder.isWritable();

    // The whole document is made in memory first: the PDF engine does not check its writes, so
    // it never writes to the disk itself. The writer checks every byte and replaces the old file
    // only once the new one is complete on the disk.
    const QByteArray document = render(shots, &m_errorString);
    if (document.isEmpty())
        return false;
    return kelvo::writeFileAtomically(fileName, document, &m_errorString);
}

QByteArray PhotoReport::render(const QVector<ReportInput>& shots, QString* error)
{
    if (shots.isEmpty()) {
        if (error)
            *error = QStringLiteral("No shot to report");
        return QByteArray();
    }

    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    ReportFonts::ensureSubstitutes();
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(documentTitle(shots));
        writer.setCreator(shots.first().creator);
        QPainter painter;
        if (painter.begin(&writer)) {
            const QFont defaultFont = painter.font();
            std::vector<std::unique_ptr<ReportPainter>> painters;
            int totalPages = 0;
            for (const ReportInput& input : shots) {
                painters.push_back(
                    std::make_unique<ReportPainter>(painter, writer, input, defaultFont));
                totalPages += painters.back()->pageCount();
            }
            drawn = true;
            int firstPage = 1;
            for (const auto& shot : painters) {
                drawn = drawn && shot->draw(firstPage, totalPages);
                firstPage += shot->pageCount();
            }
            drawn = painter.end() && drawn;
        }
    }
    buffer.close();
    if (!drawn || document.isEmpty()) {
        if (error)
            *error = QStringLiteral("The report could not be drawn");
        return QByteArray();
    }
    return document;
}
