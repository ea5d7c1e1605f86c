/*
 * Turns the data of one thermal shot into the texts of an information panel, one label and one
 * value per row. The Row enumeration ties everything together: it indexes the label table and the
 * list that valueTexts() fills from the image data, the file information, the unit and the locale.
 * The overload for an image file only gathers those inputs and passes them on. Both overloads
 * return RowCount entries, so a caller can index the result by any row.
 */
#include "imageinfo.h"

#include "shotdate.h"
#include "temperaturetext.h"
#include "temperatureunit.h"

#include <QCoreApplication>

namespace {
const QChar timesSign(0x00D7);

// The position in this table is the Row value, so a new row needs its label at the same place. The
// strings are only marked for translation here; label() looks them up at each call and so follows
// a change of language.
const char* const labels[ImageInfo::RowCount] = {
    QT_TRANSLATE_NOOP("Widget", "File name"),
    QT_TRANSLATE_NOOP("Widget", "Model"),
    QT_TRANSLATE_NOOP("Widget", "Version"),
    QT_TRANSLATE_NOOP("Widget", "ID"),
    QT_TRANSLATE_NOOP("Widget", "File size"),
    QT_TRANSLATE_NOOP("Widget", "Date/Time"),
    QT_TRANSLATE_NOOP("Widget", "Emissivity"),
    QT_TRANSLATE_NOOP("Widget", "Dimensions"),
    QT_TRANSLATE_NOOP("Widget", "Resolution"),
    QT_TRANSLATE_NOOP("Widget", "Unit"),
    QT_TRANSLATE_NOOP("Widget", "Center temperature"),
    QT_TRANSLATE_NOOP("Widget", "High temperature"),
    QT_TRANSLATE_NOOP("Widget", "Low temperature"),
    QT_TRANSLATE_NOOP("Widget", "Average temperature"),
};

QString temperatureText(qint16 tenths, int unit, const QLocale& locale)
{
    return locale.toString(kelvo::inUnit(kelvo::celsiusFromTenths(tenths), unit), 'f', 1);
}
}

namespace ImageInfo {
QString label(int row)
{
    if (row < 0 || row >= RowCount)
        return QString();
    return QCoreApplication::translate("Widget", labels[row]);
}

bool isWritten(int row)
{
    return row >= 0 && row < RowCount && row != VersionRow && row != IdRow;
}

QString modelName(int modelCode)
{
    switch (modelCode) {
    case 1:
        return QStringLiteral("KX-11");
    case 2:
        return QStringLiteral("KX-12");
    case 3:
        return QStringLiteral("KX-13");
    case 5:
        return QStringLiteral("KX-14");
    case 9:
        return QStringLiteral("KX-15");
    default:
        return QString();
    }
}

QString resolutionText(int modelCode)
{
    // Codes without a model name fall into the small group too: code 2 and an unknown code 7 both
    // give 60×80.
    const bool large = modelCode == 3 || modelCode == 5 || modelCode == 9;
    const QString width = large ? QStringLiteral("160") : QStringLiteral("80");
    const QString height = large ? QStringLiteral("120") : QStringLiteral("60");
    return height + timesSign + width;
}

bool averageTemperature(const ThermalImageData& data, bool fahrenheit, double* average)
{
    // The Celsius list decides whether there is an average and supplies the divisor even when the
    // Fahrenheit list is summed, so both lists must have the same length. On false, *average is
    // left as it was.
    if (data.tempsC.isEmpty())
        return false;
    double sum = 0;
    for (double t : fahrenheit ? data.tempsF : data.tempsC)
        sum += t;
    *average = sum / data.tempsC.size();
    return true;
}

QStringList valueTexts(
    const ThermalImageData& data, const QFileInfo& fileInfo, int unit, const QLocale& locale)
{
    QStringList texts;
    texts.reserve(RowCount);
    // The rows are assigned by index below, which needs the entries to exist already. Rows that
    // get no value keep this null text.
    for (int row = 0; row < RowCount; ++row)
        texts.append(QString());

    texts[FileNameRow] = fileInfo.fileName();
    texts[ModelRow] = modelName(data.modelCode);
    // 1 KB is 1024 bytes here: a file of 1536 bytes reads "1.5 KB" in an English locale.
    texts[FileSizeRow]
        = QStringLiteral("%1 KB").arg(locale.toString(fileInfo.size() / 1024.0, 'f', 1));
    texts[DateTimeRow] = locale.toString(kelvo::shotDate(fileInfo), QLocale::ShortFormat);
    // The emissivity is stored in hundredths: 95 becomes "0.95" in an English locale.
    texts[EmissivityRow] = locale.toString(data.emissivity / 100.0, 'f', 2);
    texts[DimensionsRow] = QString::number(data.width) + timesSign + QString::number(data.height);
    texts[ResolutionRow] = resolutionText(data.modelCode);
    texts[UnitRow] = data.unitText;
    texts[CenterTempRow] = temperatureText(data.centerTemp, unit, locale);
    texts[HighTempRow] = temperatureText(data.highTemp, unit, locale);
    texts[LowTempRow] = temperatureText(data.lowTemp, unit, locale);
    // A shot without a picture has no average; one whose calibration gives no temperatures
    // reads "--", as everywhere.
    double average = 0;
    if (averageTemperature(data, kelvo::isFahrenheit(unit), &average))
        texts[AverageTempRow] = kelvo::temperatureText(average, locale);
    return texts;
}

QStringList valueTexts(IImageFile* file, const QLocale& locale)
{
    // Without a file the result still has RowCount entries, all null, so indexing by row stays
    // valid.
    if (!file) {
        QStringList empty;
        for (int row = 0; row < RowCount; ++row)
            empty.append(QString());
        return empty;
    }
    return valueTexts(*file->data(), file->fileInfo(), file->unit(), locale);
}
}
