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

} // namespace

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
        && view.isEmpty() && findings.isEmpty();
}

bool ShotAnnotations::operator==(const ShotAnnotations& other) const
{
    return shapes == other.shapes && nameCounter == other.nameCounter && remark == other.remark
        && rangeMin == other.rangeMin && rangeMax == other.rangeMax && view == other.view
        && findings == other.findings;
}

QByteArray ShotAnnotations::toJson(const QString& shotName) const
{
    QJsonArray shapeArray;
    for (const ShapeRecord& shape : shapes) {
        if (!kindName(shape.kind).isEmpty())
            shapeArray.append(shapeJson(shape));
    }
    QJsonObject root { { QStringLiteral("format"), QLatin1String(formatName) },
        { QStringLiteral("version"), formatVersion }, { QStringLiteral("shot"), shotName },
        { QStringLiteral("remark"), remark }, { QStringLiteral("nameCounter"), nameCounter },
        { QStringLiteral("displayRange"),
            QJsonObject { { QStringLiteral("low"), rangeMin }, { QStringLiteral("high"), rangeMax } } },
        { QStringLiteral("shapes"), shapeArray } };
    if (!view.isEmpty())
        root.insert(QStringLiteral("view"), view);
    if (!findings.isEmpty())
        root.insert(QStringLiteral("findings"), findings);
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
        if (!readShape(value, &shape))
            return damaged(QStringLiteral("shape %1 is not valid").arg(read.shapes.size() + 1));
        read.shapes.append(shape);
    }
    const QJsonValue view = root.value(QLatin1String("view"));
    if (!view.isUndefined() && !view.isObject())
        return damaged(QStringLiteral("the view settings are not valid"));
    read.view = view.toObject();
    // Findings that are no object are left out rather than lose the shot's other work.
    read.findings = root.value(QLatin1String("findings")).toObject();
    *result = read;
    return Read::Ok;
}
