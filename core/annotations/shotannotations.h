#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include "emissivitycorrection.h"
#include "shaperecord.h"

#include <optional>

// What the user added to one shot: the shapes, the remark, the display range and the settings
// of the view that belong to the shot. Kept as a small JSON document:
//
//     { "format": "kelvo-annotations", "version": 1, "shot": "IR_0001.bmp",
//       "remark": "...", "nameCounter": 3, "displayRange": { "low": 0, "high": 255 },
//       "shapes": [ { "kind": "Dot", "name": "S1", "at": [5, 7] },
//                   { "kind": "Rectangle", "name": "S2", "a": [10, 20], "b": [60, 80] },
//                   { "kind": "Circle", "name": "S3", "centre": [100, 90], "radius": 12 } ],
//       "view": { ... } }
//
// A shot or shape read as another surface carries it as "surface": { "emissivity": 0.8,
// "reflected": 35.0 } (reflected in degrees Celsius); such a file is version 2, so that an
// older Kelvo, which would drop the values on saving, leaves it alone.
//
// "view" holds further settings of the viewer (palette, isotherm, reference) as the window
// gives them; they are kept whole even where this version does not use them. A later format
// raises "version"; such a file is read by nobody older and never overwritten by it. Keys and
// shape kinds this version does not know are kept and written back as they were, so a file a
// later or a fellow version added to loses nothing here.
struct ShotAnnotations
{
    static constexpr int formatVersion = 2;
    // What the reader accepts, and so what is ever written: a larger file, more shapes or a
    // longer remark is refused on both sides.
    static constexpr qint64 fileLimit = 4 * 1024 * 1024;
    static constexpr int shapeLimit = 10000;
    static constexpr int remarkLimit = 100000; // characters; with room for the shapes

    QVector<ShapeRecord> shapes;
    // The number the last shape name was made from, so names continue after it.
    int nameCounter = 0;
    QString remark;
    int rangeMin = 0;
    int rangeMax = 255;
    QJsonObject view;
    // Kept as read and written back: the keys of the document and of each shape (by its place
    // in shapes) this version does not know, and the shapes of kinds it does not know.
    QJsonObject otherKeys;
    QVector<QJsonObject> shapeOtherKeys;
    QVector<QJsonObject> otherShapes;
    // The surface the shot is read as; none for the camera's own reading.
    std::optional<kelvo::Surface> surface;
    // The surface of shapes[i] where it differs from the shot's; shorter than shapes where the
    // last ones have none.
    QVector<std::optional<kelvo::Surface>> shapeSurfaces;
    // The shapes' findings (ShotFindings), kept whole with keys of later versions.
    QJsonObject findings;

    // The surface of shape index, if it has its own.
    std::optional<kelvo::Surface> shapeSurface(int index) const;
    void setShapeSurface(int index, const std::optional<kelvo::Surface>& surface);

    // Nothing the user added: no shapes, no remark, the whole range, no view settings, nothing
    // of a later version.
    bool isEmpty() const;
    bool operator==(const ShotAnnotations& other) const;

    // One shape as the document holds it.
    static QJsonObject shapeJson(const ShapeRecord& shape);

    // Takes what this version does not know (other keys and shapes) from a document read
    // before, to write back with this one: a shape keeps its other keys while its kind and name
    // are the same.
    void keepOthersOf(const ShotAnnotations& read);

    // The document; shotName is written for people who look into the folder.
    QByteArray toJson(const QString& shotName) const;

    enum class Read {
        Ok,
        Damaged, // not JSON, not ours, or values out of range
        Newer, // written by a later version of the format
    };
    // Reads a document; on anything but Ok, *result is untouched and *reason says why.
    static Read fromJson(const QByteArray& json, ShotAnnotations* result, QString* reason);
};
