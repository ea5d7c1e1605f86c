#include "reportgeometry.h"

#include <QStringList>

#include <algorithm>

// A font too large for one table row a page would leave no table at all; one row is kept.
ReportGeometry::ReportGeometry(int pageWidth, int pageHeight, int fontHeight, int lineSpacing)
    : pageWidth(pageWidth)
    , pageHeight(pageHeight)
    , fontHeight(fontHeight)
    , lineSpacing(lineSpacing)
    , lineHeight(2 * fontHeight)
    , margin(pageWidth / 20)
    , contentWidth(pageWidth - 2 * margin)
    , rightColumnX(contentWidth / 2)
    , rightEdge(pageWidth - margin)
    , rowsPerPage(lineHeight > 0 ? std::max(1, (pageHeight - 10 * fontHeight) / lineHeight) : 1)
{
}

int ReportGeometry::tablePageCount(int rowCount) const
{
    if (rowCount <= 0)
        return 0;
    return rowCount / rowsPerPage + (rowCount % rowsPerPage > 0 ? 1 : 0);
}

int ReportGeometry::rowsOnTablePage(int rowCount, int page) const
{
    const int left = rowCount - page * rowsPerPage;
    return std::clamp(left, 0, rowsPerPage);
}

int ReportGeometry::remarksRoom() const
{
    return pageHeight - 2 * lineHeight - pictureHeight() - remarksTop();
}

int ReportGeometry::remarkLinesThatMatter() const
{
    // With n >= V / ls, (n + 1) x ls exceeds V and the box is V high whatever n is.
    if (lineSpacing <= 0 || remarksRoom() <= 0)
        return 0;
    return remarksRoom() / lineSpacing;
}

int ReportGeometry::remarksBoxHeight(int lines) const
{
    if (lineSpacing <= 0)
        return 0;
    const int room = remarksRoom();
    const qint64 wanted = qint64(lines + 1) * lineSpacing;
    const int height = room >= wanted ? int(wanted) : room;
    return std::max(0, height - height % lineSpacing);
}

QRect ReportGeometry::pictureRect(const QSize& picture, int remarksBoxHeight) const
{
    if (picture.isEmpty())
        return QRect();
    // The same size QImage::scaled() gives for Qt::KeepAspectRatio.
    const QSize size = picture.scaled(pageWidth, pictureHeight(), Qt::KeepAspectRatio);
    const int top = remarksTop() + remarksBoxHeight + lineHeight;
    return QRect((pageWidth - size.width()) / 2, top, size.width(), size.height());
}

QRect ReportGeometry::pageNumberRect(int textWidth) const
{
    return QRect(rightEdge - textWidth, pageHeight - lineHeight, textWidth, lineHeight);
}

QRect ReportGeometry::colourScaleRow(const QRect& picture, int pageNumberWidth) const
{
    if (picture.isEmpty())
        return QRect();
    const int top = std::min(picture.top() + picture.height(), pageHeight - lineHeight);
    int left = std::max(picture.left(), margin);
    int right = std::min(picture.left() + picture.width(), rightEdge);
    // The picture ends exactly on the bottom line when the remarks fill their room.
    if (top + lineHeight > pageHeight - lineHeight)
        right = std::min(right, rightEdge - pageNumberWidth - lineHeight);
    if (right <= left)
        return QRect();
    return QRect(left, top, right - left, lineHeight);
}

QRect ReportGeometry::colourBarRect(const QRect& row, int lowWidth, int highWidth) const
{
    const int width = row.width() - lowWidth - highWidth - 2 * scaleGap();
    if (row.isEmpty() || width <= 0)
        return QRect();
    const int height = std::max(1, fontHeight);
    return QRect(row.left() + lowWidth + scaleGap(), row.top() + (lineHeight - height) / 2, width,
        height);
}

int ReportGeometry::infoValueRoom(int valueX) const
{
    const int end = valueX < rightColumnX ? rightColumnX - fontHeight / 2 : rightEdge;
    return std::max(0, end - valueX);
}

QVector<int> ReportGeometry::columnWidths(const QVector<int>& weights) const
{
    double sum = 0;
    for (int weight : weights)
        sum += weight;
    QVector<int> widths;
    widths.reserve(weights.size());
    for (int weight : weights)
        widths.append(sum > 0 ? int(weight * double(contentWidth) / sum) : 0);
    return widths;
}

int countRemarkLines(const QString& text, int maxWidth,
    const std::function<int(const QString&)>& widthOf, int stopAt)
{
    int lines = 0;
    const QStringList pieces = text.split(QLatin1Char('\n'));
    for (QString piece : pieces) {
        // A run is cut as soon as its first j characters are at least maxWidth wide; the test
        // after a cut starts again with one character.
        for (int j = 0; j < piece.length(); ++j) {
            if (widthOf(piece.left(j)) >= maxWidth) {
                if (++lines >= stopAt)
                    return stopAt;
                piece.remove(0, j);
                j = 0;
            }
        }
        if (!piece.isEmpty() && ++lines >= stopAt)
            return stopAt;
    }
    return lines;
}
