#pragma once

#include "shotview.h"
#include "thermalimagedata.h"

#include <QByteArray>
#include <QColor>

// Turns the bytes of one shot file into its decoded record. A pure function of the bytes, so
// that tests and the fuzz target drive it without files.
namespace ShotDecoder {
// Fills record (every field but unitText, which belongs to the display unit) and returns true
// when bytes are a shot: 230995 or 231013 bytes whose picture size W x H is positive and whose
// trailer lies inside the bytes (see ShotParts::parse). Otherwise returns false, leaves record
// untouched and, when fault is given, says why. Never reads outside bytes. paletteOffset, when
// given, receives P = 153657 + W x H.
bool decode(const QByteArray& bytes, ThermalImageData* record, int* paletteOffset = nullptr,
    ShotFault* fault = nullptr);

// The colour the camera means by an RGB565 word; the low bits are not replicated.
QColor colourOf(quint16 word);
}
