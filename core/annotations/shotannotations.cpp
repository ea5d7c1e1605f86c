/*
 * Reads a shot's annotation document into a ShotAnnotations and writes it back without losing what
 * it does not know. fromJson() first turns long integers into tagged texts, then parses, checks
 * each known part and sets unknown keys and shapes aside. toJson() starts from those unknown keys,
 * lays the known values over them and turns the tagged texts back into numbers at the end. shapes,
 * shapeOtherKeys and shapeSurfaces belong together by index, and the last two may be shorter than
 * shapes. For a document built afresh, keepOthersOf() brings over the unknown parts of the one
 * read before.
 */
#include "shotannotations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <climits>
#include <cmath>

namespace {

const char* const formatName = "kelvo-annotations";
// The position is the ShapeKind number minus one. kindName() and readKind() both rely on this and
// on there being four names.
const char* const kindNames[] = { "Dot", "Line", "Rectangle", "Circle" };
// Picture coordinates and radii far beyond any camera's picture are not ours.
constexpr int coordinateLimit = 1 << 16;

// Keys listed here stay out of otherKeys. Each key toJson() writes must be listed: "view",
// "surface" and "findings" are written only when set, so an unlisted one would come back from
// otherKeys after the user had cleared it.
const char* const knownKeys[]
    = { "format", "version", "shot", "remark", "nameCounter", "displayRange", "shapes", "view", "surface",
        "findings" };
// The same for one shape: without "surface" here, a surface taken off a shape would return from
// its other keys.
const char* const knownShapeKeys[] = { "kind", "name", "at", "a", "b", "centre", "radius", "surface" };

template <size_t N>
QJsonObject keysOtherThan(const QJsonObject& object, const char* const (&known)[N])
{
    QJsonObject other = object;
    for (const char* key : known)
        other.remove(QLatin1String(key));
    return other;
}

// Qt's JSON holds every number as a double, which keeps integers only up to 2^53. A longer
// integer in a key this version does not know is carried as a tagged text and put back as it
// was when written; the tag is new in each run, so no text a user types can look like one.
// The tag as it stands in the JSON text.
const QByteArray& numberTag()
{
    // The tag starts with the JSON escape of a control character, six characters in the text. Qt
    // parses it to that character and writes the same escape again, so restoreLongIntegers() finds
    // it in the output. It is static because a document may be written long after it was read, and
    // both must use one tag.
    static const QByteArray tag = "\\u0001kelvo-number-"
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ':';
    return tag;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the integer literal comes back as it is from a double: Qt writes the double read
// from it with the same digits (2^60 and 1234567890123456800 do, 2^53 + 1 does not).
bool survivesAsDouble(const QByteArray& literal)
{
    // The number is wrapped in an array to make a document of it, and mid() takes the two brackets
    // off again. 9007199254740993 comes back as 9007199254740992, so it does not survive.
    const QByteArray written
        = QJsonDocument(QJsonArray { literal.toDouble() }).toJson(QJsonDocument::Compact);
    return written.mid(1, written.size() - 2) == literal;
}

// Works on the text before Qt parses it, since the digits are gone once a number is a double. It
// walks the bytes once, keeping track of whether it is inside a string, and puts the tag and
// quotes around each literal it has to protect.
QByteArray protectLongIntegers(const QByteArray& json)
{
    constexpr int exactDigits = 15; // every integer of 15 digits is exact in a double
    QByteArray out;
    bool inString = false;
    int copied = 0;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        // Digits inside a text are left alone. A backslash skips the character after it, so an
        // escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !isDigit(c))
            continue;
        int end = i + (c == '-' ? 1 : 0);
        while (end < json.size() && isDigit(json.at(end)))
            ++end;
        const bool integer = end == json.size()
            || (json.at(end) != '.' && json.at(end) != 'e' && json.at(end) != 'E');
        const int digits = end - i - (c == '-' ? 1 : 0);
        // The digit count comes first, so the slow trip through a Qt document is made for long
        // literals only.
        if (integer && digits > exactDigits && !survivesAsDouble(json.mid(i, end - i))) {
            // copied is the end of the input already passed on to out; what lies between it and
            // this literal is taken over unchanged.
            out += json.mid(copied, i - copied);
            out += '"' + numberTag() + json.mid(i, end - i) + '"';
            copied = end;
        }
        i = end - 1;
    }
    // A replacement sets copied to the end of a literal, which is above 0, so 0 means that nothing
    // was replaced.
    if (copied == 0)
        return json;
    return out + json.mid(copied);
}

// Undoes protectLongIntegers() on the written text: the quotes and the tag go, the digits and
// their sign stay. A text without the tag comes back unchanged.
QByteArray restoreLongIntegers(QByteArray json)
{
    const QByteArray opening = '"' + numberTag();
    int at = 0;
    while ((at = json.indexOf(opening, at)) >= 0) {
        const int start = at + opening.size();
        // A protected literal holds digits and perhaps a minus, so the next quote is its closing
        // one.
        const int close = json.indexOf('"', start);
        if (close < 0)
            break;
        const QByteArray number = json.mid(start, close - start);
        json.replace(at, close + 1 - at, number);
        // The search goes on behind the number just put in, as the text has become shorter.
        at += number.size();
    }
    return json;
}

// An empty result means a number outside 1 to 4; toJson() leaves such a shape out.
QString kindName(ShapeKind kind)
{
    const int number = int(kind);
    return number >= 1 && number <= 4 ? QLatin1String(kindNames[number - 1]) : QString();
}

// Compares with case, and leaves *kind as it was when no name fits.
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

// Both ends belong to the range. 5.0 passes and 5.5 does not, and *out is set on success only.
bool isWholeNumber(const QJsonValue& value, int low, int high, int* out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The range first: converting a double beyond any integer is undefined.
    if (!(d >= low && d <= high) || d != std::floor(d))
        return false;
    *out = int(d);
    return true;
}

// Takes an array of exactly two whole numbers, each from -65536 to 65536. *out is set only when
// both are valid.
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

// What fromJson() does with a shape: Known goes into shapes, OtherKind into otherShapes, and Bad
// refuses the whole document.
enum class ShapeRead { Known, OtherKind, Bad };

// An unknown kind needs no more than to be an object with a text as its kind, since its other
// fields cannot be judged here. On Bad, *shape may be partly filled, so the caller must not use
// it.
ShapeRead readShape(const QJsonValue& value, ShapeRecord* shape)
{
    const QJsonObject object = value.toObject();
    const QJsonValue kind = object.value(QLatin1String("kind"));
    if (!value.isObject() || !kind.isString())
        return ShapeRead::Bad;
    // A kind of a later version: kept as it is, shown by nobody here.
    if (!readKind(kind.toString(), &shape->kind))
        return ShapeRead::OtherKind;
    if (!object.value(QLatin1String("name")).isString())
        return ShapeRead::Bad;
    shape->name = object.value(QLatin1String("name")).toString();
    bool ok = false;
    switch (shape->kind) {
    case ShapeKind::Dot:
        ok = readPoint(object.value(QLatin1String("at")), &shape->a);
        break;
    case ShapeKind::Circle:
        ok = readPoint(object.value(QLatin1String("centre")), &shape->a)
            && isWholeNumber(
                object.value(QLatin1String("radius")), 1, coordinateLimit, &shape->radius);
        break;
    // Line and Rectangle, both held by two points.
    default:
        ok = readPoint(object.value(QLatin1String("a")), &shape->a)
            && readPoint(object.value(QLatin1String("b")), &shape->b);
    }
    return ok ? ShapeRead::Known : ShapeRead::Bad;
}

// The first version that reads every field written.
int versionNeeded(const ShotAnnotations& annotations)
{
    if (annotations.surface)
        return 2;
    // The list can hold empty places before a shape with its own surface, so its length alone does
    // not tell.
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
    // Cleared first, so a missing or invalid surface leaves none behind. JSON null is not the same
    // as a missing key: it is no object and is refused.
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
    // An index past the end is a shape without its own surface, as the list stops at the last one
    // that has one.
    return index >= 0 && index < shapeSurfaces.size() ? shapeSurfaces.at(index) : std::nullopt;
}

// Keeps shapeSurfaces without empty places at its end, which operator== relies on as it compares
// the lists directly. Setting index 3 in an empty list makes four places, the first three empty;
// clearing index 3 again takes all four away.
void ShotAnnotations::setShapeSurface(int index, const std::optional<kelvo::Surface>& surface)
{
    if (index < 0)
        return;
    if (index >= shapeSurfaces.size()) {
        // Clearing a place the list does not reach needs no change, and must not make the list
        // longer.
        if (!surface)
            return;
        shapeSurfaces.resize(index + 1);
    }
    shapeSurfaces[index] = surface;
    while (!shapeSurfaces.isEmpty() && !shapeSurfaces.last())
        shapeSurfaces.removeLast();
}

// Holds the fields of the ShapeRecord itself. The surface and the unknown keys lie in the lists
// beside shapes, and toJson() adds them.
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

// Rebuilds shapeOtherKeys with one entry for each of the present shapes, matching by kind and name
// rather than by place, since shapes may have been added, removed or moved. The first match wins,
// and a shape without one gets an empty object. read must be another object than this one, because
// the list is cleared before read's is searched.
void ShotAnnotations::keepOthersOf(const ShotAnnotations& read)
{
    otherKeys = read.otherKeys;
    otherShapes = read.otherShapes;
    shapeOtherKeys.clear();
    for (const ShapeRecord& shape : qAsConst(shapes)) {
        QJsonObject keys;
        // read's list of other keys may stop before its shapes do; the shapes beyond it have none
        // to give.
        for (int i = 0; i < read.shapes.size() && i < read.shapeOtherKeys.size(); ++i) {
            const ShapeRecord& old = read.shapes.at(i);
            if (old.kind == shape.kind && old.name == shape.name) {
                keys = read.shapeOtherKeys.at(i);
                break;
            }
        }
        shapeOtherKeys.append(keys);
    }
}

bool ShotAnnotations::isEmpty() const
{
    // nameCounter does not count, so a shot whose shapes were all deleted is empty again although
    // its counter has moved on.
    return shapes.isEmpty() && remark.isEmpty() && rangeMin == 0 && rangeMax == 255
        && view.isEmpty() && !surface && otherKeys.isEmpty() && otherShapes.isEmpty()
        && findings.isEmpty();
}

bool ShotAnnotations::operator==(const ShotAnnotations& other) const
{
    // A shape without other keys equals one whose list of other keys stops short of it.
    const auto otherKeysOf = [](const ShotAnnotations& a, int i) {
        return i < a.shapeOtherKeys.size() ? a.shapeOtherKeys.at(i) : QJsonObject();
    };
    // Goes to the end of the longer list, so that keys present on one side alone are noticed.
    // keepOthersOf() may leave empty objects at the end, where fromJson() trims them.
    for (int i = 0; i < qMax(shapeOtherKeys.size(), other.shapeOtherKeys.size()); ++i) {
        if (otherKeysOf(*this, i) != otherKeysOf(other, i))
            return false;
    }
    return shapes == other.shapes && nameCounter == other.nameCounter && remark == other.remark
        && rangeMin == other.rangeMin && rangeMax == other.rangeMax && view == other.view
        && surface == other.surface && shapeSurfaces == other.shapeSurfaces
        && otherKeys == other.otherKeys && otherShapes == other.otherShapes
        && findings == other.findings;
}

// Known values are inserted over the unknown keys, for the document and for each shape, so a known
// value wins. QJsonObject sorts its keys, so the order of the inserts does not show in the text.
QByteArray ShotAnnotations::toJson(const QString& shotName) const
{
    QJsonArray shapeArray;
    for (int i = 0; i < shapes.size(); ++i) {
        const ShapeRecord& shape = shapes.at(i);
        if (kindName(shape.kind).isEmpty())
            continue;
        QJsonObject object = i < shapeOtherKeys.size() ? shapeOtherKeys.at(i) : QJsonObject();
        const QJsonObject known = shapeJson(shape);
        for (auto it = known.begin(); it != known.end(); ++it)
            object.insert(it.key(), it.value());
        // Without its own surface a shape gets no key at all, which readSurface() takes as none.
        if (const std::optional<kelvo::Surface> own = shapeSurface(i))
            object.insert(QStringLiteral("surface"), surfaceJson(*own));
        shapeArray.append(object);
    }
    // After the known ones, so that the ΔT reference's index among them holds.
    for (const QJsonObject& other : otherShapes)
        shapeArray.append(other);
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
    if (!findings.isEmpty())
        root.insert(QStringLiteral("findings"), findings);
    // The long integers are restored last, on the finished text: put back any earlier, they would
    // be rounded to doubles.
    return restoreLongIntegers(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// Checks in a fixed order: JSON, format name, version, then the fields. The result is built in a
// local object and handed over at the end, so a refusal at any point leaves *result as it was.
ShotAnnotations::Read ShotAnnotations::fromJson(
    const QByteArray& json, ShotAnnotations* result, QString* reason)
{
    // Sets the reason, if the caller wants one, and gives the value to return, so that each
    // refusal is one line.
    const auto damaged = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return Read::Damaged;
    };
    QJsonParseError error;
    // The long integers must be protected before the parse, which would round them.
    const QJsonDocument document = QJsonDocument::fromJson(protectLongIntegers(json), &error);
    if (document.isNull())
        return damaged(error.errorString());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != formatName)
        return damaged(QStringLiteral("not an annotation file"));
    int version = 0;
    if (!isWholeNumber(root.value(QLatin1String("version")), 1, INT_MAX, &version))
        return damaged(QStringLiteral("no format version"));
    // Comes before the fields are looked at, because a later format may shape them differently and
    // would otherwise pass for damaged.
    if (version > formatVersion) {
        if (reason)
            *reason = QStringLiteral("format version %1").arg(version);
        return Read::Newer;
    }

    ShotAnnotations read;
    const QJsonValue remark = root.value(QLatin1String("remark"));
    // The remark may be missing and is then empty; the name counter, display range and shapes
    // below must be there.
    if (!remark.isUndefined() && !remark.isString())
        return damaged(QStringLiteral("the remark is not a text"));
    read.remark = remark.toString();
    if (!isWholeNumber(root.value(QLatin1String("nameCounter")), 0, INT_MAX, &read.nameCounter))
        return damaged(QStringLiteral("no name counter"));
    const QJsonObject range = root.value(QLatin1String("displayRange")).toObject();
    // Low must be below high: 0 to 255 passes, 100 to 100 is refused.
    if (!isWholeNumber(range.value(QLatin1String("low")), 0, 255, &read.rangeMin)
        || !isWholeNumber(range.value(QLatin1String("high")), 0, 255, &read.rangeMax)
        || read.rangeMin >= read.rangeMax)
        return damaged(QStringLiteral("the display range is not valid"));
    const QJsonValue shapes = root.value(QLatin1String("shapes"));
    // The limit counts shapes of unknown kinds too.
    if (!shapes.isArray() || shapes.toArray().size() > shapeLimit)
        return damaged(QStringLiteral("no list of shapes"));
    // The ΔT reference counts shapes as the file lists them; here the known ones come first.
    QVector<int> knownIndexOf;
    // Counts from 1, for the messages only.
    int place = 0;
    for (const QJsonValue& value : shapes.toArray()) {
        ++place;
        ShapeRecord shape;
        switch (readShape(value, &shape)) {
        case ShapeRead::Bad:
            return damaged(QStringLiteral("shape %1 is not valid").arg(place));
        case ShapeRead::OtherKind:
            knownIndexOf.append(-1);
            read.otherShapes.append(value.toObject());
            break;
        case ShapeRead::Known: {
            std::optional<kelvo::Surface> own;
            if (!readSurface(value.toObject().value(QLatin1String("surface")), &own))
                return damaged(QStringLiteral("shape %1 is not valid").arg(place));
            // Comes before the append, while the size of shapes is still the index this shape will
            // get; the same goes for knownIndexOf on the next line.
            read.setShapeSurface(read.shapes.size(), own);
            knownIndexOf.append(read.shapes.size());
            read.shapes.append(shape);
            read.shapeOtherKeys.append(keysOtherThan(value.toObject(), knownShapeKeys));
            break;
        }
        }
    }
    const QJsonValue view = root.value(QLatin1String("view"));
    if (!view.isUndefined() && !view.isObject())
        return damaged(QStringLiteral("the view settings are not valid"));
    read.view = view.toObject();
    const QJsonValue reference = read.view.value(QLatin1String("reference"));
    const double index = reference.toDouble(-1);
    // With known shapes alone both counts agree and nothing is changed. For a Dot, an unknown kind
    // and a Circle, knownIndexOf is 0, -1, 1: a reference of 2 becomes 1, the Circle's place in
    // shapes and in what toJson() writes, while a reference of 1 is removed because its shape is
    // not among the known ones.
    if (!read.otherShapes.isEmpty() && index >= 0 && index < knownIndexOf.size()
        && index == std::floor(index)) {
        const int known = knownIndexOf.at(int(index));
        if (known < 0)
            read.view.remove(QLatin1String("reference"));
        else
            read.view.insert(QLatin1String("reference"), known);
    }
    if (!readSurface(root.value(QLatin1String("surface")), &read.surface))
        return damaged(QStringLiteral("the emissivity or reflected temperature is not valid"));
    // Findings that are no object are left out rather than lose the shot's other work.
    read.findings = root.value(QLatin1String("findings")).toObject();
    read.otherKeys = keysOtherThan(root, knownKeys);
    // Tidy lists: no trailing shapes without other keys, so equal documents compare equal.
    while (!read.shapeOtherKeys.isEmpty() && read.shapeOtherKeys.constLast().isEmpty())
        read.shapeOtherKeys.removeLast();
    *result = read;
    return Read::Ok;
}
