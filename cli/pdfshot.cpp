/*
 * Rebuilds, without a window, what the viewer would show for one shot and packs it as report
 * input. The shot is loaded first, then the annotations kept for it are looked up by the file's
 * bytes. Shapes are placed and measured into a table, the level colours are built from range,
 * palette and isotherm, and both go into the input along with picture and colour scale. Only a
 * shot that cannot be loaded ends the work early; annotations that cannot be used become notes,
 * and the report is made with defaults.
 */
#include "pdfshot.h"

#include "annotationstore.h"
#include "calibrationline.h"
#include "displayrange.h"
#include "imagefile.h"
#include "isotherm.h"
#include "keptview.h"
#include "measurementshape.h"
#include "palettes.h"
#include "reportscale.h"
#include "scaleband.h"
#include "selmodel.h"
#include "shapepainter.h"
#include "shapestats.h"
#include "temperatureunit.h"
#include "viewtransform.h"

#include <QFileInfo>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// The shapes' colour when the user has not chosen one.
const QColor shapeColour(Qt::red);

// A shape as the report's picture shows it.
struct DrawnShape
{
    ShapeGeometry geometry;
    QString name;
};

// The picture as the viewer hands it to the report: twice the picture's size, each pixel a
// block, the shapes and their names over it.
QImage reportPicture(const QImage& picture, const QVector<DrawnShape>& shapes)
{
    // A picture of 160 x 120 is drawn at 320 x 240, and the same view places the shapes, so they
    // stay on their pixels.
    const ViewTransform view(picture.size(), QRect(QPoint(0, 0), picture.size() * 2));
    QImage image = view.scaled(picture);
    QPainter painter(&image);
    for (const DrawnShape& shape : shapes) {
        ShapePainter::paintShape(
            painter, shape.geometry, view, shapeColour, ShapePainter::Look::Normal);
    }
    // A second pass, so that no shape is painted over another one's name.
    for (const DrawnShape& shape : shapes)
        ShapePainter::paintLabel(painter, shape.geometry, shape.name, view, shapeColour);
    return image;
}

} // namespace

namespace PdfShot {

Made make(const QString& path, int unit, const QString& annotationFolder, const QLocale& locale,
    bool pictureWhenDrawn, std::optional<double> ambientC)
{
    Made made;
    ImageFile file(QFileInfo(path).absoluteFilePath(), true);
    if (!file.load()) {
        made.reason = file.loadError();
        if (made.reason.isEmpty())
            made.reason = QStringLiteral("not a shot");
        return made;
    }
    // Must come before anything asks file.unit(): the measurements, isotherm limits and colour
    // scale below all follow it.
    if (unit >= 0)
        file.setUnit(unit);
    const ThermalImageData& data = *file.data();
    const QSize size(data.width, data.height);

    ShotAnnotations kept;
    const AnnotationStore::Loaded loaded
        = AnnotationStore(annotationFolder).loadForShot(data.fileBytes);
    // With any other status, kept stays as constructed, and the steps below run on its defaults.
    if (loaded.status == AnnotationStore::Loaded::Ok)
        kept = loaded.annotations;
    else if (loaded.status == AnnotationStore::Loaded::Damaged)
        made.notes.append("the kept annotations are ignored: " + loaded.reason);
    else if (loaded.status == AnnotationStore::Loaded::Newer)
        made.notes.append("the kept annotations are of a newer Kelvo and are ignored");
    const KeptView view = KeptView::read(kept.view);

    // The shapes as the viewer measures them, in the shown unit, listed as its table lists them.
    const bool fahrenheit = kelvo::isFahrenheit(file.unit());
    const QVector<double>& temps = fahrenheit ? data.tempsF : data.tempsC;
    // Owns the shapes, while table and byIndex hold bare pointers to them. Each shape is its own
    // heap object, so the pointers stay valid as this vector grows.
    std::vector<std::unique_ptr<MeasurementShape>> shapes;
    SelModel table;
    std::vector<MeasurementShape*> byIndex; // the shape of each kept one; null when left out
    int leftOut = 0;
    for (const ShapeRecord& stored : qAsConst(kept.shapes)) {
        const std::optional<ShapeGeometry> geometry = ShapeMath::placed(stored, size);
        if (!geometry) {
            ++leftOut;
            // The null holds the place, because the kept reference counts the left-out shapes too.
            // With the second of three shapes left out, reference 2 still finds the third.
            byIndex.push_back(nullptr);
            continue;
        }
        shapes.emplace_back(MeasurementShape::create(*geometry));
        MeasurementShape* shape = shapes.back().get();
        shape->setStats(ShapeStats::measure(*geometry, temps, size));
        table.addShape({ shape, shape->param() });
        shape->setName(stored.name);
        byIndex.push_back(shape);
    }
    if (leftOut > 0)
        made.notes.append(
            QString("%1 kept shapes do not fit the picture and are left out").arg(leftOut));
    // A negative reference means none, and one past the kept shapes is ignored instead of read out
    // of bounds.
    if (view.reference >= 0 && size_t(view.reference) < byIndex.size())
        table.setReference(byIndex.at(size_t(view.reference)));

    // The picture through the kept range and palette, with the isotherm painted in.
    const DisplayRange range = DisplayRange::normalized(kept.rangeMin, kept.rangeMax);
    const QString palette
        = Palettes::isKnown(view.palette) ? view.palette : Palettes::defaultName();
    const QVector<QRgb> paletteTable = Palettes::table(palette, data.paletteColors);
    const kelvo::LevelOrder order(data);
    // One colour for each level, not for each pixel; the isotherm changes this table before the
    // picture is made from it.
    QVector<QRgb> colours = DisplayColours::levelColours(paletteTable, range, order);
    Isotherm isotherm;
    QColor isothermColour(Isotherm::defaultColour());
    if (view.isothermMode > KeptView::IsothermOff) {
        // The limits are kept in Celsius. They are converted to the shown unit because the level
        // temperatures they are compared with are in that unit.
        isotherm = Isotherm(Isotherm::Mode(view.isothermMode),
            kelvo::inUnit(view.isothermLowC, file.unit()),
            kelvo::inUnit(view.isothermHighC, file.unit()),
            kelvo::CalibrationLine(data).levelTemperatures(file.unit()));
        // A kept colour that Qt cannot read leaves the default in place.
        if (QColor::isValidColor(view.isothermColour))
            isothermColour = QColor(view.isothermColour);
        isotherm.paint(colours, isothermColour.rgb());
    }

    made.input = ReportInput::fromShot(&file, locale, table, kept.remark);
    made.input.judge(table, ShotFindings::read(kept.findings), ambientC);
    QVector<DrawnShape> drawn;
    // Geometry and name are copied out, since a picture made later is drawn after the shapes of
    // this call are gone.
    for (const auto& shape : shapes)
        drawn.append({ shape->geometry(), shape->name() });
    const QImage picture = DisplayColours::picture(data, colours);
    if (pictureWhenDrawn) {
        // The size is given ahead of the picture and must match the doubling in reportPicture.
        made.input.pictureSize = picture.size() * 2;
        // Captured by value, because this runs after make has returned.
        made.input.makePicture = [picture, drawn] { return reportPicture(picture, drawn); };
    } else {
        made.input.picture = reportPicture(picture, drawn);
    }
    // With the isotherm off this is asked with a default Isotherm; when no band is found, the
    // scale gets none.
    const ScaleBand band = ScaleBand::of(isotherm, range, order);
    // The scale takes the plain palette, not the colours with the isotherm painted in; the
    // isotherm reaches it as the separate band.
    made.input.scale
        = shownColourScale(data, range.minV, range.maxV, file.unit(), locale, paletteTable,
            band.found ? std::optional<ReportScaleBand>({ band.from, band.to, isothermColour })
                       : std::nullopt);
    // The table's rows refer to the shapes: the texts are read while both live.
    made.ok = true;
    return made;
}

}
