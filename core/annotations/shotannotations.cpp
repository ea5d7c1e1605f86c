#include "shotannotations.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char* const formatName = "kelvo-annotations";
const char* const kindNames[] = { "Dot", "Line", "Rectangle", "Circle" };
// Picture coordinates and radii far beyond any camera's picture are not ours.
constexpr int coordinateLimit = 1 << 16;
constexpr int shapeLimit = 10000;

QString kindName(ShapeKind kind)
{
    const int number = int(kind);
    return number >= 1 && number <= 4 ? QLatin1String(kindNames[number - 1]) : QString();
}

bool readKind(const QString& name, ShapeKind* kind)
{
    for (int number = 1; number <= 4; ++number) {
        if (name == QLatin1String(kindNames[number - 1])) {
            *kind = ShapeKind(number);
            return true;
        }
    }
    return false;
}

QJsonArray pointJson(QPoint p)
{
    return QJsonArray { p.x(), p.y() };
}

bool isWholeNumber(const QJsonValue& value, int low, int high, int* out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d != double(qint64(d)) || d < low || d > high)
        return false;
    *out = int(d);
    return true;
}

bool readPoint(const QJsonValue& value, QPoint* out)
{
    const QJsonArray array = value.toArray();
    int x = 0;
    int y = 0;
    if (!value.isArray() || array.size() != 2
        || !isWholeNumber(array.at(0), -coordinateLimit, coordinateLimit, &x)
        || !isWholeNumber(array.at(1), -coordinateLimit, coordinateLimit, &y))
        return false;
    *out = QPoint(x, y);
    return true;
}

bool readShape(const QJsonValue& value, ShapeRecord* shape)
{
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !readKind(object.value(QLatin1String("kind")).toString(), &shape->kind)
        || !object.value(QLatin1String("name")).isString())
        return false;
    shape->name = object.value(QLatin1String("name")).toString();
    switch (shape->kind) {
    case ShapeKind::Dot:
        return readPoint(object.value(QLatin1String("at")), &shape->a);
    case ShapeKind::Circle:
        return readPoint(object.value(QLatin1String("centre")), &shape->a)
            && isWholeNumber(object.value(QLatin1String("radius")), 1, coordinateLimit,
                &shape->radius);
    default:
        return readPoint(object.value(QLatin1String("a")), &shape->a)
            && readPoint(object.value(QLatin1String("b")), &shape->b);
    }
}

const char* const knownRootKeys[] = { "format", "version", "shot", "remark", "nameCounter",
    "displayRange", "shapes", "view", "surface" };
QJsonObject otherKeysOf(const QJsonObject& object)
{
    QJsonObject others = object;
    for (const char* key : knownRootKeys)
        others.remove(QLatin1String(key));
    return others;
}

// The first version that reads every field written.
int versionNeeded(const ShotAnnotations& annotations)
{
    if (annotations.surface)
        return 2;
    for (const std::optional<kelvo::Surface>& surface : annotations.shapeSurfaces) {
        if (surface)
            return 2;
    }
    return 1;
}

QJsonObject surfaceJson(const kelvo::Surface& surface)
{
    return { { QStringLiteral("emissivity"), surface.emissivity },
        { QStringLiteral("reflected"), surface.reflectedCelsius } };
}

// Absent is none; present it must be a valid surface.
bool readSurface(const QJsonValue& value, std::optional<kelvo::Surface>* surface)
{
    surface->reset();
    if (value.isUndefined())
        return true;
    const QJsonObject object = value.toObject();
    const QJsonValue emissivity = object.value(QLatin1String("emissivity"));
    const QJsonValue reflected = object.value(QLatin1String("reflected"));
    if (!value.isObject() || !emissivity.isDouble() || !reflected.isDouble()
        || !kelvo::isValidEmissivity(emissivity.toDouble())
        || !kelvo::isValidTemperature(reflected.toDouble()))
        return false;
    *surface = kelvo::Surface { emissivity.toDouble(), reflected.toDouble() };
    return true;
}

} // namespace

std::optional<kelvo::Surface> ShotAnnotations::shapeSurface(int index) const
{
    return index >= 0 && index < shapeSurfaces.size() ? shapeSurfaces.at(index) : std::nullopt;
}

void ShotAnnotations::setShapeSurface(int index, const std::optional<kelvo::Surface>& surface)
{
    if (index < 0)
        return;
    if (index >= shapeSurfaces.size()) {
        if (!surface)
            return;
        shapeSurfaces.resize(index + 1);
    }
    shapeSurfaces[index] = surface;
    while (!shapeSurfaces.isEmpty() && !shapeSurfaces.last())
        shapeSurfaces.removeLast();
}

QJsonObject ShotAnnotations::shapeJson(const ShapeRecord& shape)
{
    QJsonObject object { { QStringLiteral("kind"), kindName(shape.kind) },
        { QStringLiteral("name"), shape.name } };
    switch (shape.kind) {
    case ShapeKind::Dot:
        object.insert(QStringLiteral("at"), pointJson(shape.a));
        break;
    case ShapeKind::Circle:
        object.insert(QStringLiteral("centre"), pointJson(shape.a));
        object.insert(QStringLiteral("radius"), shape.radius);
        break;
    default:
        object.insert(QStringLiteral("a"), pointJson(shape.a));
        object.insert(QStringLiteral("b"), pointJson(shape.b));
    }
    return object;
}

bool ShotAnnotations::isEmpty() const
{
    return shapes.isEmpty() && remark.isEmpty() && rangeMin == 0 && rangeMax == 255
        && view.isEmpty() && !surface && otherKeys.isEmpty();
}

bool ShotAnnotations::operator==(const ShotAnnotations& other) const
{
    return shapes == other.shapes && nameCounter == other.nameCounter && remark == other.remark
        && rangeMin == other.rangeMin && rangeMax == other.rangeMax && view == other.view
        && surface == other.surface && shapeSurfaces == other.shapeSurfaces
        && otherKeys == other.otherKeys;
}

QByteArray ShotAnnotations::toJson(const QString& shotName) const
{
    QJsonArray shapeArray;
    for (int i = 0; i < shapes.size(); ++i) {
        const ShapeRecord& shape = shapes.at(i);
        if (kindName(shape.kind).isEmpty())
            continue;
        QJsonObject object = shapeJson(shape);
        if (const std::optional<kelvo::Surface> own = shapeSurface(i))
            object.insert(QStringLiteral("surface"), surfaceJson(*own));
        shapeArray.append(object);
    }
    // A file without surfaces stays the first version, readable by every Kelvo.
    QJsonObject root = otherKeys;
    const QJsonObject known { { QStringLiteral("format"), QLatin1String(formatName) },
        { QStringLiteral("version"), versionNeeded(*this) }, { QStringLiteral("shot"), shotName },
        { QStringLiteral("remark"), remark }, { QStringLiteral("nameCounter"), nameCounter },
        { QStringLiteral("displayRange"),
            QJsonObject {
                { QStringLiteral("low"), rangeMin }, { QStringLiteral("high"), rangeMax } } },
        { QStringLiteral("shapes"), shapeArray } };
    for (auto it = known.begin(); it != known.end(); ++it)
        root.insert(it.key(), it.value());
    if (!view.isEmpty())
        root.insert(QStringLiteral("view"), view);
    if (surface)
        root.insert(QStringLiteral("surface"), surfaceJson(*surface));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ShotAnnotations::Read ShotAnnotations::fromJson(
    const QByteArray& json, ShotAnnotations* result, QString* reason)
{
    const auto damaged = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return Read::Damaged;
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull())
        return damaged(error.errorString());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != formatName)
        return damaged(QStringLiteral("not an annotation file"));
    int version = 0;
    if (!isWholeNumber(root.value(QLatin1String("version")), 1, INT_MAX, &version))
        return damaged(QStringLiteral("no format version"));
    if (version > formatVersion) {
        if (reason)
            *reason = QStringLiteral("format version %1").arg(version);
        return Read::Newer;
    }

    ShotAnnotations read;
    const QJsonValue remark = root.value(QLatin1String("remark"));
    if (!remark.isUndefined() && !remark.isString())
        return damaged(QStringLiteral("the remark is not a text"));
    read.remark = remark.toString();
    if (!isWholeNumber(root.value(QLatin1String("nameCounter")), 0, INT_MAX, &read.nameCounter))
        return damaged(QStringLiteral("no name counter"));
    const QJsonObject range = root.value(QLatin1String("displayRange")).toObject();
    if (!isWholeNumber(range.value(QLatin1String("low")), 0, 255, &read.rangeMin)
        || !isWholeNumber(range.value(QLatin1String("high")), 0, 255, &read.rangeMax)
        || read.rangeMin >= read.rangeMax)
        return damaged(QStringLiteral("the display range is not valid"));
    const QJsonValue shapes = root.value(QLatin1String("shapes"));
    if (!shapes.isArray() || shapes.toArray().size() > shapeLimit)
        return damaged(QStringLiteral("no list of shapes"));
    for (const QJsonValue& value : shapes.toArray()) {
        ShapeRecord shape;
        std::optional<kelvo::Surface> own;
        if (!readShape(value, &shape)
            || !readSurface(value.toObject().value(QLatin1String("surface")), &own))
            return damaged(QStringLiteral("shape %1 is not valid").arg(read.shapes.size() + 1));
        read.setShapeSurface(read.shapes.size(), own);
        read.shapes.append(shape);
    }
    if (!readSurface(root.value(QLatin1String("surface")), &read.surface))
        return damaged(QStringLiteral("the emissivity or reflected temperature is not valid"));
    read.otherKeys = otherKeysOf(root);
    const QJsonValue view = root.value(QLatin1String("view"));
    if (!view.isUndefined() && !view.isObject())
        return damaged(QStringLiteral("the view settings are not valid"));
    read.view = view.toObject();
    *result = read;
    return Read::Ok;
}
