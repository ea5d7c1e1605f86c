// The viewer's shapes and palette as plain values, for the program to keep a shot's
// measurements and to print the colour scale of what is shown.

#include "imageviewer.h"

#include "measurementshape.h"
#include "palettes.h"
#include "scaleband.h"
#include "temperatureunit.h"

QVariantList ImageViewer::shapeRecords() const
{
    QVariantList records;
    for (const MeasurementShape* shape : m_shapes) {
        const ShapeGeometry& g = shape->geometry();
        records.append(QVariantMap { { QStringLiteral("kind"), int(g.kind) },
            { QStringLiteral("a"), g.a }, { QStringLiteral("b"), g.b },
            { QStringLiteral("radius"), g.radius }, { QStringLiteral("name"), shape->name() } });
    }
    return records;
}

bool ImageViewer::addShapeRecord(const QVariantMap& record)
{
    const int kind = record.value(QStringLiteral("kind")).toInt();
    if (!m_file || kind < int(ShapeKind::Dot) || kind > int(ShapeKind::Circle))
        return false;
    ShapeGeometry geometry;
    geometry.kind = ShapeKind(kind);
    geometry.a = record.value(QStringLiteral("a")).toPoint();
    geometry.b = record.value(QStringLiteral("b")).toPoint();
    geometry.radius = record.value(QStringLiteral("radius")).toInt();
    if (geometry.kind == ShapeKind::Circle && geometry.radius <= 0)
        return false;
    if (!ShapeMath::fitsInside(geometry, pictureSize()))
        return false;
    addShape(geometry);
    m_selected = nullptr;
    update();
    return true;
}

QVariantList ImageViewer::paletteTable() const
{
    QVariantList colours;
    if (!m_file)
        return colours;
    for (QRgb colour : Palettes::table(m_paletteName, m_file->data()->paletteColors))
        colours.append(uint(colour));
    return colours;
}

QVariantMap ImageViewer::isothermRecord() const
{
    QVariantMap record { { QStringLiteral("mode"), int(m_isothermMode) },
        { QStringLiteral("lowC"), m_isothermLowC }, { QStringLiteral("highC"), m_isothermHighC },
        { QStringLiteral("colour"), m_isothermColour } };
    const ScaleBand band = ScaleBand::of(m_isotherm, m_range);
    if (m_file && band.found) {
        record.insert(QStringLiteral("bandFrom"), band.from);
        record.insert(QStringLiteral("bandTo"), band.to);
    }
    return record;
}

void ImageViewer::setIsothermRecord(const QVariantMap& record)
{
    const int mode = record.value(QStringLiteral("mode"), -1).toInt();
    if (mode < int(Isotherm::Mode::Off) || mode > int(Isotherm::Mode::Between))
        return;
    // setIsotherm takes the shown unit; the record is in Celsius.
    const int unit = m_file ? m_file->unit() : kelvo::Celsius;
    setIsotherm(Isotherm::Mode(mode),
        kelvo::inUnit(record.value(QStringLiteral("lowC")).toDouble(), unit),
        kelvo::inUnit(record.value(QStringLiteral("highC")).toDouble(), unit),
        record.value(QStringLiteral("colour")).value<QColor>());
}
