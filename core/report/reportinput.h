#pragma once

#include "imageinfo.h"
#include "shotfindings.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class IImageFile;
class QAbstractItemModel;
class QLocale;
class SelModel;

// One column of the measurement table in the report: its header text (translated when the list
// is made) and its relative width.
struct ReportColumn
{
    QString title;
    int weight = 0;

    // The columns of the measurement model, in its column order: Name 2, Type 3, High 3,
    // Low 2, Avg 2, and ΔT 2 (used only while the model has that column). The titles are
    // translated in the context "Widget".
    static QVector<ReportColumn> measurementColumns();
};

// The colour scale under the picture: the shown palette over the shown display range, coldest
// colour first, and the temperatures of the range's ends. An isotherm band, when one is on, is
// marked over the part of the bar it covers.
struct ReportColourScale
{
    QVector<QRgb> colours;
    QString lowText; // the low end's temperature, without the unit sign
    QString highText;
    // The isotherm band as fractions of the bar's length from the cold end (0) to the hot end (1).
    bool hasBand = false;
    double bandFrom = 0.0;
    double bandTo = 0.0;
    QColor bandColour;

    bool isEmpty() const { return colours.isEmpty(); }
};

// Everything the photo report prints, as plain values, so the report can be written without a
// window.
struct ReportInput
{
    // The report of a shot as the window shows it: the information values of the file in its
    // display unit, the measurement table's cells under the report's column titles, and the
    // remarks. The picture and the language are the caller's to add.
    static ReportInput fromShot(IImageFile* file, const QLocale& locale,
        const QAbstractItemModel& measurements, const QString& remarks);

    // The value texts of the information panel, row by row in ImageInfo::Row order.
    QStringList info;
    // The remarks as typed, line feeds included.
    QString remarks;
    // The measurement table: its column count and the display texts of each row.
    int columnCount = 0;
    QVector<QStringList> rows;
    // Header texts and relative widths of the measurement table, one per model column.
    QVector<ReportColumn> columns;
    // The picture as the viewer shows it.
    QImage picture;
    // For a document of many shots: makes the picture when its page is drawn, so that only what
    // it is made from is held meanwhile. Used while picture is null; pictureSize is its size.
    std::function<QImage()> makePicture;
    QSize pictureSize;
    // The unit of the shot: 0 Celsius, anything else Fahrenheit.
    int unit = 0;
    // The language code of the settings; "CH" prints every text in the family "Simsun".
    QString language;
    // The colour scale under the picture; none when empty.
    ReportColourScale scale;
    // Every shape judged by the criteria table, named in criteriaName.
    QString criteriaName;
    QVector<FindingRow> findings;

    // The size of the picture, made or to be made.
    QSize shownPictureSize() const;
    // The value text of an information row; empty when the row is missing.
    QString infoText(ImageInfo::Row row) const;
    // The text of a table cell; empty outside the rows and columns given.
    QString cellText(int row, int column) const;
    // Takes the column count and the display texts of every cell of a table model.
    void readTable(const QAbstractItemModel& model);
    // Judges every shape of the measurement table by the shot's criteria table (among the
    // built-in and the user's tables) with the kept findings; ambientC is the ambient air.
    void judge(const SelModel& table, const ShotFindings& kept, std::optional<double> ambientC);
};
