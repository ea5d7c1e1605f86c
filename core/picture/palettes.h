#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

// The colour tables a shot can be shown in. Each table has 256 entries, entry k for palette
// index k: 0 the coldest end, 255 the hottest. The camera's own table comes from the shot file;
// the others are built in. Names are stable words, used in options.xml and on command lines.
namespace Palettes {
// The palettes' names. They are kept apart from the tables (palettenames.cpp), so that a
// program that only checks a name needs no Qt Gui.
constexpr const char* camera = "camera";
constexpr const char* whiteHot = "whitehot";
constexpr const char* blackHot = "blackhot";
constexpr const char* rainbow = "rainbow";
constexpr const char* highContrast = "highcontrast";

// "camera" first (the default), then the built-in ones.
QStringList names();
QString defaultName();
bool isKnown(const QString& name);

// The table of a palette. cameraColours is the shot's paletteColors (level 255 first); the
// camera palette is that list reversed, black when it is not 256 colours long. An unknown name
// gives the camera palette.
QVector<QRgb> table(const QString& name, const QVector<QColor>& cameraColours);
}
