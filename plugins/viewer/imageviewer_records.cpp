// The viewer's shapes and palette as plain values, for the program to keep a shot's
// measurements and to print the colour scale of what is shown.

#include "imageviewer.h"

#include "measurementshape.h"
#include "palettes.h"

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
