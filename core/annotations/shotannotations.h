#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include "shaperecord.h"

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
// "view" holds further settings of the viewer (palette, isotherm, reference) as the window
// gives them; they are kept whole even where this version does not use them. A later format
// raises "version"; such a file is read by nobody older and never overwritten by it.
struct ShotAnnotations
{
    static constexpr int formatVersion = 1;

    QVector<ShapeRecord> shapes;
    // The number the last shape name was made from, so names continue after it.
    int nameCounter = 0;
    QString remark;
    int rangeMin = 0;
    int rangeMax = 255;
    QJsonObject view;
    // The shapes' findings (ShotFindings), kept whole with keys of later versions.
    QJsonObject findings;

    // Nothing the user added: no shapes, no remark, the whole range, no view settings.
    bool isEmpty() const;
    bool operator==(const ShotAnnotations& other) const;

    // One shape as the document holds it.
    static QJsonObject shapeJson(const ShapeRecord& shape);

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
