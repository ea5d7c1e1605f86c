#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;

// The text a table puts on the clipboard: lines of tab-separated cells with the values as the
// table shows them, which a spreadsheet or a text editor takes as they are.
namespace TableCopy {

// A header line (titles, or the model's horizontal header texts when none are given), then the
// given rows (all rows when none are given) in table order. Tabs and line breaks inside a cell
// become blanks.
QString rows(const QAbstractItemModel& model, QList<int> rows, const QStringList& titles = {});

// "label<TAB>value" lines; a label's closing ": " is dropped.
QString labelValues(const QVector<QPair<QString, QString>>& pairs);

}
