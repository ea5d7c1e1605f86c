#include "reportinput.h"

#include <QAbstractItemModel>
#include <QCoreApplication>

QVector<ReportColumn> ReportColumn::measurementColumns()
{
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
    input.readTable(measurements);
    // The titles of the model's columns: the ΔT column only while the table has it.
    input.columns = ReportColumn::measurementColumns().mid(0, input.columnCount);
    return input;
}

QSize ReportInput::shownPictureSize() const
{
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
