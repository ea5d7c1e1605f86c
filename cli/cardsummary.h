#pragma once

#include "exportoptions.h"
#include "exportplan.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The summary of a card: one CSV row per shot, so the hottest shot of a card is found without
// opening each one. Every row has the same columns; a shot that fails has its reason in the
// status column and its other values left empty.
namespace CardSummary {
// The header line's column names, in order.
QStringList columns();

// The row of one shot: read from sourcePath, values in the unit chosen (or the shot's own),
// with the number of shapes kept for the shot in the annotation folder.
struct Row
{
    QStringList cells;
    bool ok = false;
    QString note; // what the user should know besides, e.g. a kept file that cannot be read
};
Row summarize(const ShotTask& task, const ExportOptions& options, const QString& annotationFolder);

// Summarizes every task on `threads` workers, in task order.
QVector<Row> summarizeAll(const QVector<ShotTask>& tasks, const ExportOptions& options,
    const QString& annotationFolder, int threads);

// The whole CSV document: a header line, then one line per row, fields quoted where needed.
QByteArray csv(const QVector<Row>& rows);
}
