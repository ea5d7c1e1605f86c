#pragma once

#include <QStringList>

class QTableWidget;

// The information panel's table of the shown shot: a row per ImageInfo row, its label and, in
// bold, its value; "Version" and "ID" are never shown.
namespace InfoTable {

// Sets table up with every row's label and an empty value, as high as its rows in any font.
void setUp(QTableWidget* table);
// Shows texts (ImageInfo::valueTexts, row by row), each also as its tip; returns the width the
// table needs to show every value whole.
int show(QTableWidget* table, const QStringList& texts);

}
