#pragma once

#include "thermalimagedata.h"

#include <QByteArray>

// Where the parts of a shot file lie: the bitmap of the picture, then the trailer (level bytes,
// palette, scalars and marked points), optionally followed by 18 bytes nobody reads.
namespace ShotLayout {
constexpr int trailerOffset = 153657; // first level byte; everything before is the bitmap
constexpr int trailerLength = 77338; // 76800 levels + 512 palette bytes + 26 scalar bytes
constexpr int fileLength = 230995; // trailerOffset + trailerLength
constexpr int extendedLength = 231013; // the long variant, also accepted
constexpr int paletteLength = 512;
constexpr int scalarsLength = 538; // palette, scalars and marked points after the levels
constexpr int widthOffset = 18; // int32 fields of the bitmap header
constexpr int heightOffset = 22;
}

// Turns the bytes of one shot file into its decoded record. A pure function of the bytes, so
// that tests and the fuzz target drive it without files.
namespace ShotDecoder {
// Fills record (every field but unitText, which belongs to the display unit) and returns true
// when bytes are a shot: 230995 or 231013 bytes whose picture size W x H is positive and whose
// trailer lies inside the bytes. Otherwise returns false and leaves record untouched. Never
// reads outside bytes. paletteOffset, when given, receives P = 153657 + W x H.
bool decode(const QByteArray& bytes, ThermalImageData* record, int* paletteOffset = nullptr);

// The colour the camera means by an RGB565 word; the low bits are not replicated.
QColor colourOf(quint16 word);
}
