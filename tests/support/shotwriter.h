#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

// Everything a shot file holds, in picture order. The writer turns it into the camera's
// stored order for the model code, so a decoder that reads the file back must find these
// very values again.
struct ShotSpec
{
    int width = 320;
    int height = 240;
    QByteArray levels;              // width * height level bytes, picture order (y * width + x)
    QVector<quint16> palette;       // 256 RGB565 words; entry k is the colour of level k
    quint8 unitFlag = 0;            // 0 Celsius, other Fahrenheit
    qint16 highTemp = 350;          // tenths of a degree Celsius
    qint16 lowTemp = 200;
    quint8 highLevel = 255;
    quint8 lowLevel = 0;
    qint16 centerTemp = 275;
    quint8 emissivity = 95;
    quint8 modelCode = 5;
    std::array<quint16, 6> storedMarks{};   // u1 v1 u2 v2 u3 v3 exactly as stored
    bool longVariant = false;       // 231013 bytes instead of 230995
};

namespace ShotFormat
{
constexpr int trailerOffset = 153657;
constexpr int shortLength = 230995;
constexpr int longLength = 231013;
constexpr int scalarsLength = 538;  // palette, scalars and marked points after the levels
}

namespace ShotWriter
{
// A 256-entry iron-like palette (black, purple, red, orange, yellow, white) as RGB565 words.
QVector<quint16> ironPalette();
// A grey ramp, entry k = grey level k, as RGB565 words.
QVector<quint16> greyPalette();

// A spec whose picture is filled by level(x, y), with the iron palette.
ShotSpec makeSpec(int width, int height, const std::function<quint8(int x, int y)>& level);
// That shot with an inverted calibration, level 0 the hottest: 50.0 degrees Celsius at level 0,
// 10.0 at level 255.
ShotSpec inverted(ShotSpec spec);

// The camera's stored order of picture-order levels for a model code (the inverse of the
// decoder's reordering): code 1 is turned a quarter turn, codes 5 and 9 reversed, others as is.
QByteArray storedLevels(const QByteArray& pictureLevels, int width, int height, int modelCode);

// The bitmap part: an 8-bit indexed Windows bitmap of the picture with the palette's colours,
// padded with zeros to the trailer offset (never longer than it for pictures of at most
// 320 x 240 pixels).
QByteArray bitmapPart(const ShotSpec& spec);

// The whole file. When fileLength is given the result is cut or zero-padded to it, so tests can
// write files of any length; otherwise it is 230995 or 231013 bytes.
QByteArray build(const ShotSpec& spec, int fileLength = -1);

// Writes build(spec) to path, creating its folder; false on any failure.
bool write(const QString& path, const ShotSpec& spec, int fileLength = -1);

// Sets the file's modification (and, where the file system lets us, access) time, so that
// collections sort in a known order.
bool setFileTime(const QString& path, const QDateTime& time);
}
