#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

class QAbstractItemModel;

// The text a table puts on the clipboard: lines of tab-separated cells with the values as the
// table shows them, which a spreadsheet or a text editor takes as they are.
namespace TableCopy {

// A header line of the model's horizontal header texts, then the given rows (all rows when
// none are given) in table order. Tabs and line breaks inside a cell become blanks.
QString rows(const QAbstractItemModel& model, QList<int> rows);

// "label<TAB>value" lines; a label's closing ": " is dropped.
QString labelValues(const QVector<QPair<QString, QString>>& pairs);

}
