// The viewer's shapes, palette and isotherm as plain values, for the program to keep a shot's
// measurements and to print the colour scale of what is shown.

#include "imageviewer.h"

#include "measurementshape.h"
#include "palettes.h"
#include "scaleband.h"
#include "temperatureunit.h"

QVector<ShapeRecord> ImageViewer::shapeRecords() const
{
    QVector<ShapeRecord> records;
    records.reserve(m_shapes.size());
    for (MeasurementShape* shape : m_shapes)
        records.append(shape->record());
    return records;
}

MeasurementShape* ImageViewer::addShapeRecord(const ShapeRecord& record)
{
    const std::optional<ShapeGeometry> geometry
        = m_file ? ShapeMath::placed(record, pictureSize()) : std::nullopt;
    if (!geometry)
        return nullptr;
    addShape(*geometry);
    // After the report of the new shape, where the program gives it a name of its own.
    MeasurementShape* shape = m_shapes.last();
    shape->setName(record.name);
    m_selected = nullptr;
    update();
    return shape;
}

QVector<QRgb> ImageViewer::paletteTable() const
{
    if (!m_file)
        return {};
    return Palettes::table(m_paletteName, m_file->data()->paletteColors);
}

IsothermRecord ImageViewer::isothermRecord() const
{
    return IsothermRecord { IsothermRecord::Mode(m_isothermMode), m_isothermLowC, m_isothermHighC,
        m_isothermColour };
}

IsothermBand ImageViewer::isothermBand() const
{
    const ScaleBand band = ScaleBand::of(
        m_isotherm, m_range, m_file ? kelvo::LevelOrder(*m_file->data()) : kelvo::LevelOrder());
    if (!m_file || !band.found)
        return {};
    return IsothermBand { true, band.from, band.to };
}

void ImageViewer::setIsothermRecord(const IsothermRecord& record)
{
    const int mode = int(record.mode);
    if (mode < int(Isotherm::Mode::Off) || mode > int(Isotherm::Mode::Between))
        return;
    // setIsotherm takes the shown unit; the record is in Celsius.
    const int unit = m_file ? m_file->unit() : kelvo::Celsius;
    setIsotherm(Isotherm::Mode(mode), kelvo::inUnit(record.lowC, unit),
        kelvo::inUnit(record.highC, unit), record.colour);
}
