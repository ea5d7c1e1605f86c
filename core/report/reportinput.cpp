/*
 * Gathers what one shot gives a report: display texts taken from the image file and the
 * measurement model, then the findings judged from the measured shapes. fromShot() fills the info,
 * unit, remarks and cells; judge() is a separate step that reads the unit, so it has to run after
 * the unit is set.
 */
#include "reportinput.h"

#include "selmodel.h"

#include <QAbstractItemModel>
#include <QCoreApplication>

QVector<ReportColumn> ReportColumn::measurementColumns()
{
    // The order must match the model's columns, because fromShot() cuts this list by position.
    return {
        { QCoreApplication::translate("Widget", "Name"), 2 },
        { QCoreApplication::translate("Widget", "Type"), 3 },
        { QCoreApplication::translate("Widget", "High"), 3 },
        { QCoreApplication::translate("Widget", "Low"), 2 },
        { QCoreApplication::translate("Widget", "Avg"), 2 },
        // Printed only while the table has it (a reference shape is set).
        { QCoreApplication::translate("Widget", "ΔT"), 2 },
    };
}

ReportInput ReportInput::fromShot(IImageFile* file, const QLocale& locale,
    const QAbstractItemModel& measurements, const QString& remarks)
{
    ReportInput input;
    input.info = ImageInfo::valueTexts(file, locale);
    input.unit = file ? file->unit() : 0;
    input.remarks = remarks;
    // Has to come before the titles are cut, as it sets columnCount: with 5 columns, mid(0, 5)
    // drops the sixth title, ΔT.
    input.readTable(measurements);
    // The titles of the model's columns: the ΔT column only while the table has it.
    input.columns = ReportColumn::measurementColumns().mid(0, input.columnCount);
    return input;
}

QSize ReportInput::shownPictureSize() const
{
    // A picture still to be made answers with its planned size.
    return picture.isNull() && makePicture ? pictureSize : picture.size();
}

QString ReportInput::infoText(ImageInfo::Row row) const
{
    return info.value(row);
}

QString ReportInput::cellText(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return QString();
    // value() gives an empty string for a column outside the row.
    return rows.at(row).value(column);
}

void ReportInput::readTable(const QAbstractItemModel& model)
{
    columnCount = model.columnCount();
    const int rowCount = model.rowCount();
    rows.clear();
    rows.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        QStringList cells;
        cells.reserve(columnCount);
        for (int column = 0; column < columnCount; ++column)
            cells.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
        rows.append(cells);
    }
}

void ReportInput::judge(
    const SelModel& table, const ShotFindings& kept, std::optional<double> ambientC)
{
    QStringList names;
    QVector<double> highs;
    for (int row = 0; row < table.rowCount(); ++row) {
        const SelItem item = table.item(row);
        names.append(table.data(table.index(row, SelModel::NameColumn)).toString());
        // NaN holds the place of a shape without a result, keeping highs and names aligned by row.
        highs.append(item.param ? item.param->high : qQNaN());
    }
    const int referenceRow = table.rowOfShape(table.reference());
    // bool(ambientC) tests presence, not value, so an ambient of 0.0 still counts as given.
    const CriteriaTable criteria = kept.table(
        CriteriaTable::all(CriteriaTable::loadUserTables(CriteriaTable::userTablesPath())),
        referenceRow >= 0, bool(ambientC));
    criteriaName = criteria.name;
    findings = evaluateFindings(names, highs, referenceRow, unit, ambientC, criteria, kept);
}
