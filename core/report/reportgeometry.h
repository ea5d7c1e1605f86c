#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <climits>
#include <functional>

// The fixed measures of the photo report, in device units of the PDF writer, with the origin at
// the top left of the paintable area. Everything is integer arithmetic that truncates, so the
// pages come out the same on every machine that resolves the fonts alike.
struct ReportGeometry
{
    ReportGeometry(int pageWidth, int pageHeight, int fontHeight, int lineSpacing);

    int pageWidth; // W: width of the paintable area
    int pageHeight; // H: height of the paintable area
    int fontHeight; // h: height of the base font
    int lineSpacing; // ls: line spacing of the base font
    int lineHeight; // L = 2h, the line height of the report
    int margin; // m = W / 20, left and right
    int contentWidth; // cw = W - 2m
    int rightColumnX; // x2 = cw / 2, measured from the page edge
    int rightEdge; // Rx = W - m
    int rowsPerPage; // P = (H - 10h) / L, at least 1

    // T: the number of table pages for rowCount measurement rows; the document has T + 1 pages.
    int tablePageCount(int rowCount) const;
    int pageCount(int rowCount) const { return tablePageCount(rowCount) + 1; }
    // The number of rows on table page k (0-based).
    int rowsOnTablePage(int rowCount, int page) const;

    // yR: the top of the remarks box.
    int remarksTop() const { return 12 * lineHeight + lineSpacing / 2; }
    // G: the height the picture may take.
    int pictureHeight() const { return (pageHeight / 5) * 2; }
    // V: the room left for the remarks box above the picture.
    int remarksRoom() const;
    // Counting remark lines beyond this many cannot make the box any higher.
    int remarkLinesThatMatter() const;
    // The box height for n counted remark lines: n + 1 lines, at most the room, always a whole
    // number of lines and never negative.
    int remarksBoxHeight(int lines) const;

    // Where the picture goes: scaled to fit W x G keeping its aspect ratio, horizontally
    // centred, its top one line below the remarks box. Empty for an empty picture.
    QRect pictureRect(const QSize& picture, int remarksBoxHeight) const;

    // The rectangle of a page number text of the given width, at the bottom right.
    QRect pageNumberRect(int textWidth) const;

    // The row of the colour scale: one line high, right under the picture and as wide as it,
    // never past the margins, and kept clear of the page number when the picture reaches down
    // to the bottom line. Empty without a picture.
    QRect colourScaleRow(const QRect& picture, int pageNumberWidth) const;
    // The colour bar inside the scale's row between the low label (lowWidth wide, at the left)
    // and the high label (at the right), half a line high and vertically centred.
    QRect colourBarRect(const QRect& row, int lowWidth, int highWidth) const;
    // The gap between a scale label and the bar.
    int scaleGap() const { return fontHeight / 2; }

    // The widest a value of the information block may be drawn, from its x to the next column:
    // the right-hand column's start (less a gap) for the left pair, the right edge otherwise.
    int infoValueRoom(int valueX) const;

    // The widths of the table columns: weight x cw / S truncated, with S the sum of the weights.
    QVector<int> columnWidths(const QVector<int>& weights) const;
};

// Counts the lines a remark text needs for the box height: each line-feed piece is cut into
// runs whose width first reaches maxWidth, and a rest counts one more line; empty pieces count
// nothing. Counting stops at stopAt, where a larger count changes nothing.
int countRemarkLines(const QString& text, int maxWidth,
    const std::function<int(const QString&)>& widthOf, int stopAt = INT_MAX);
