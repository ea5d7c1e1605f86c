/*
 * Turns table rows or label and value pairs into tab-separated text. Both functions pass their
 * texts through cell(), so a tab or line break in a value cannot shift the columns or split a
 * line.
 */
#include "tablecopy.h"

#include <QAbstractItemModel>
#include <QRegularExpression>

#include <algorithm>

namespace TableCopy {

namespace {
QString cell(const QVariant& value)
{
    // A whole run becomes one blank, so "a\r\nb" gives "a b".
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    return value.toString().replace(breaks, QStringLiteral(" "));
}
}

QString rows(const QAbstractItemModel& model, QList<int> rows, const QStringList& titles)
{
    const int columns = model.columnCount();
    if (rows.isEmpty()) {
        for (int row = 0; row < model.rowCount(); ++row)
            rows.append(row);
    }
    // Restores table order and drops repeats, so 3, 1, 3 becomes 1, 3; std::unique only removes
    // neighbours and needs the sort first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    QStringList lines;
    QStringList header;
    for (int column = 0; column < columns; ++column) {
        // Titles may be fewer than the columns; the model's headers fill in for the rest.
        header.append(cell(column < titles.size()
                ? titles.at(column)
                : model.headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    }
    lines.append(header.join(QLatin1Char('\t')));
    for (int row : qAsConst(rows)) {
        if (row < 0 || row >= model.rowCount())
            continue;
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells.append(cell(model.data(model.index(row, column), Qt::DisplayRole)));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString labelValues(const QVector<QPair<QString, QString>>& pairs)
{
    QString text;
    for (const auto& pair : pairs) {
        // Trimmed first, so that the colon of "Date: " is the last character when it is looked
        // for.
        QString label = pair.first.trimmed();
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        text += cell(label) + QLatin1Char('\t') + cell(pair.second) + QLatin1Char('\n');
    }
    return text;
}

}
