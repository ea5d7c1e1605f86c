#pragma once

#include <QString>

#include <optional>

// The detail table's sort as options.xml keeps it: "name", "date" or "size", a space and
// "ascending" or "descending". The columns are the table's: 1 the name, 2 the date, 3 the size.
namespace DetailSort {
struct Choice
{
    int column = 1;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// The text of a sort; empty for any other column (no sort chosen).
QString text(int column, Qt::SortOrder order);
// The sort a text names; none for anything else.
std::optional<Choice> parse(const QString& text);
}
