#pragma once

#include "iimagefile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

// The texts of the photo information panel: one label and one value per row. The report copies
// the values row by row, so the row order is fixed.
namespace ImageInfo {
enum Row {
    FileNameRow,
    ModelRow,
    VersionRow, // hidden, never written
    IdRow, // hidden, never written
    FileSizeRow,
    DateTimeRow,
    EmissivityRow,
    DimensionsRow,
    ResolutionRow,
    UnitRow,
    CenterTempRow,
    HighTempRow,
    LowTempRow,
    AverageTempRow,
    RowCount
};

// The row's label, translated in the window's context ("Widget").
QString label(int row);
// False for the hidden rows "Version" and "ID", whose values are never written.
bool isWritten(int row);

// The camera model of a model code; empty for an unknown code.
QString modelName(int modelCode);
// The camera's infrared resolution, height first: "120×160" or "60×80".
QString resolutionText(int modelCode);
// Mean of the per-pixel temperatures in the display unit; false when the shot has none.
bool averageTemperature(const ThermalImageData& data, bool fahrenheit, double* average);

// The value text of every row (RowCount entries; the hidden rows stay null). A unit other than
// 0 shows the temperatures in Fahrenheit.
QStringList valueTexts(
    const ThermalImageData& data, const QFileInfo& fileInfo, int unit, const QLocale& locale);
// The same for a shot of the collection.
QStringList valueTexts(IImageFile* file, const QLocale& locale);
}
