/*
 * Builds a CSV table with one row of readings for each shot. A row starts as empty cells and is
 * filled by column index while the shot is read, its kept annotations looked up and its
 * temperatures worked out. A failure on the way ends the row early with the reason in its last
 * cell, so one bad shot does not stop the others. Rows are worked out in parallel and turned into
 * text afterwards, in the order of the tasks.
 */
#include "cardsummary.h"

#include "annotationstore.h"
#include "fixedpoint.h"
#include "matrixstats.h"
#include "parallelfor.h"
#include "shotjson.h"
#include "shottemperatures.h"
#include "shotview.h"
#include "temperatureunit.h"

#include <QDateTime>
#include <QFile>

namespace {

// The text is built from the length that format returns, so the buffer needs no terminating zero.
QString number(double value, int decimals)
{
    char buffer[FixedPoint::bufferSize];
    return QString::fromLatin1(buffer, FixedPoint::format(value, decimals, buffer));
}

// A field as CSV wants it: quoted when it holds a comma, a quote or a line break.
QString csvField(const QString& text)
{
    const bool plain = !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    if (plain)
        return text;
    // Inner quotes are doubled before the outer ones are added: 5" pipe, old becomes "5"" pipe,
    // old".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A unit named in the options wins; ShotUnit leaves the switch and takes the unit from the shot's
// own flag.
int unitOf(const ExportOptions& options, const ShotFacts& facts)
{
    switch (options.unit) {
    case ExportOptions::Unit::Celsius:
        return kelvo::Celsius;
    case ExportOptions::Unit::Fahrenheit:
        return kelvo::Fahrenheit;
    case ExportOptions::Unit::ShotUnit:
        break;
    }
    return kelvo::isFahrenheit(facts.unitFlag) ? kelvo::Fahrenheit : kelvo::Celsius;
}

} // namespace

namespace CardSummary {

// summarize fills the cells by fixed index, 0 for path to 15 for shapes, and takes the last as the
// status. A column added, removed or moved here needs those indices changed with it.
QStringList columns()
{
    return { "path", "date", "model", "emissivity", "unit", "centre", "high", "low", "matrix_min",
        "matrix_max", "matrix_mean", "hottest_x", "hottest_y", "coldest_x", "coldest_y", "shapes",
        "status" };
}

Row summarize(const ShotTask& task, const ExportOptions& options, const QString& annotationFolder)
{
    Row row;
    // Every cell exists from the start, so the indexed writes below are valid and a row that ends
    // early still has as many fields as the header.
    for (int column = 0; column < columns().size(); ++column)
        row.cells.append(QString());
    row.cells[0] = task.sourcePath;
    ShotView view;
    QString reason;
    if (!view.read(QFile::encodeName(task.sourcePath), &reason)) {
        row.cells.last() = reason;
        return row;
    }

    const ShotFacts& facts = view.facts();
    const int unit = unitOf(options, facts);
    // Found by the checksum of the bytes just read.
    const AnnotationStore::Loaded kept
        = AnnotationStore(annotationFolder).loadForShot(view.fileBytes());
    const bool keptOk = kept.status == AnnotationStore::Loaded::Ok;
    // Read as the surface asked for or kept; the emissivity column holds the one used.
    const kelvo::Surface camera = cameraSurface(options, facts);
    // A kept surface counts only when the annotations loaded; otherwise nullopt is passed and the
    // choice rests on the options and the shot's facts.
    const kelvo::Surface surface
        = exportSurface(options, facts, keptOk ? kept.annotations.surface : std::nullopt);
    const kelvo::EmissivityCorrection correction(camera, surface);
    ShotTemperatures temperatures;
    if (!temperatures.read(facts, camera, surface, &reason)) {
        row.cells.last() = reason;
        return row;
    }
    const std::array<double, 256>& temps = temperatures.inUnit(unit != kelvo::Celsius);
    const int d = options.decimals;

    row.cells[1] = view.isDated()
        ? QDateTime::fromMSecsSinceEpoch(view.createdMSecs()).toString(Qt::ISODate)
        : QString();
    row.cells[2] = ShotJson::modelName(facts.modelCode);
    row.cells[3] = number(surface.emissivity, 2);
    row.cells[4] = unit == kelvo::Celsius ? QStringLiteral("C") : QStringLiteral("F");
    // Corrects in Celsius first and converts to the row's unit after. A reading the correction
    // gives no temperature for becomes an empty cell, not a zero.
    const auto reading = [unit, d, &correction](qint16 tenths) {
        const std::optional<double> celsius = correction.celsius(kelvo::celsiusFromTenths(tenths));
        return celsius ? number(kelvo::inUnit(*celsius, unit), d) : QString();
    };
    row.cells[5] = reading(facts.centerTemp);
    row.cells[6] = reading(facts.highTemp);
    row.cells[7] = reading(facts.lowTemp);

    // The matrix: extremes and the first pixel in row order that has each, and the mean over
    // the finite temperatures, summed in picture order.
    const uchar* levels = view.levels();
    const int count = facts.pixelCount();
    const MatrixStats stats = MatrixStats::of(
        temps, PictureAnalysis::census(levels, count), levels, count, temperatures.missing());
    // With no finite temperature there is no extreme or mean to name, so cells 8 to 14 stay empty
    // while the row still ends as ok.
    if (stats.finiteCount > 0) {
        row.cells[8] = number(stats.minimum, d);
        row.cells[9] = number(stats.maximum, d);
        row.cells[10] = number(stats.mean, d);
        // A pixel's index counts along the rows, so the remainder is x and the quotient y: at a
        // width of 160, pixel 325 is x 5, y 2.
        row.cells[11] = QString::number(stats.hottestPixel % facts.width);
        row.cells[12] = QString::number(stats.hottestPixel / facts.width);
        row.cells[13] = QString::number(stats.coldestPixel % facts.width);
        row.cells[14] = QString::number(stats.coldestPixel / facts.width);
    }

    // Unknown for a kept file that cannot be read (damaged, or of a later format).
    if (kept.status == AnnotationStore::Loaded::Ok)
        row.cells[15] = QString::number(kept.annotations.shapes.size());
    else if (kept.status == AnnotationStore::Loaded::None)
        row.cells[15] = QStringLiteral("0");
    else if (kept.status == AnnotationStore::Loaded::Damaged)
        row.note = AnnotationStore(annotationFolder)
                       .damagedNote(AnnotationStore::keyOf(view.fileBytes()), kept.reason);
    // Annotations that could not be loaded do not fail the row: the shapes cell stays empty, and a
    // damaged file adds a note beside the cells.
    row.cells.last() = QStringLiteral("ok");
    row.ok = true;
    return row;
}

QVector<Row> summarizeAll(const QVector<ShotTask>& tasks, const ExportOptions& options,
    const QString& annotationFolder, int threads)
{
    // Sized before the workers start, so no write can move the storage. Row i belongs to task i,
    // which keeps the order the same whatever the number of threads.
    QVector<Row> rows(tasks.size());
    // Each worker fills the rows it takes; the vector itself is not touched meanwhile.
    Row* const out = rows.data();
    kelvo::parallelFor(tasks.size(), threads,
        [&](int i) { out[i] = summarize(tasks.at(i), options, annotationFolder); });
    return rows;
}

QByteArray csv(const QVector<Row>& rows)
{
    // The column names are joined without quoting, so they must stay free of commas, quotes and
    // line breaks. Every line, the last included, ends with a line feed, and no rows gives the
    // header alone.
    QString text = columns().join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const Row& row : rows) {
        QStringList fields;
        for (const QString& cell : row.cells)
            fields.append(csvField(cell));
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

}
