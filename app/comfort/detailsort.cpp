/*
 * Turns a sort into its settings text and back, both ways through columnNames.
 */
#include "detailsort.h"

#include <QStringList>

namespace DetailSort {
namespace {
// The position in the list is the column number, so the order matters; the empty entry holds place
// 0.
const QStringList columnNames
    = { QString(), QStringLiteral("name"), QStringLiteral("date"), QStringLiteral("size") };
}

QString text(int column, Qt::SortOrder order)
{
    if (column < 1 || column >= columnNames.size())
        return QString();
    return columnNames.at(column)
        + (order == Qt::DescendingOrder ? QStringLiteral(" descending")
                                        : QStringLiteral(" ascending"));
}

std::optional<Choice> parse(const QString& text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.size() != 2)
        return std::nullopt;
    const int column = columnNames.indexOf(words.at(0));
    // Catches -1 for an unknown word and 0 for the placeholder: "name descending" gives column 1,
    // "colour descending" nothing.
    if (column < 1)
        return std::nullopt;
    if (words.at(1) == QLatin1String("ascending"))
        return Choice { column, Qt::AscendingOrder };
    if (words.at(1) == QLatin1String("descending"))
        return Choice { column, Qt::DescendingOrder };
    return std::nullopt;
}
}
