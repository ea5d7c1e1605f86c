#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVector>

// The decoded content of one shot, owned by its image file. Before a successful load its
// arrays are empty and its numbers zero. The field order is part of the plug-in contract.
struct ThermalImageData
{
    QByteArray fileBytes;     // the whole file as read
    QByteArray rawLevels;     // W x H level bytes in the camera's stored order
    QByteArray rawPalette;    // 512 palette bytes as stored (256 RGB565 words)
    quint8 unitFlag = 0;      // unit byte of the file: 0 Celsius, other Fahrenheit
    qint16 highTemp = 0;      // tenths of a degree Celsius
    qint16 lowTemp = 0;       // tenths of a degree Celsius
    quint8 highLevel = 0;     // level byte that stands for highTemp
    quint8 lowLevel = 0;      // level byte that stands for lowTemp
    qint16 centerTemp = 0;    // tenths of a degree Celsius
    quint8 emissivity = 0;    // emissivity times 100
    qint32 modelCode = 0;     // model code byte, widened without sign
    qint32 mark1X = 0;
    qint32 mark1Y = 0;
    qint32 mark2X = 0;
    qint32 mark2Y = 0;
    qint32 mark3X = 0;
    qint32 mark3Y = 0;
    qint32 width = 0;
    qint32 height = 0;
    QByteArray levels;              // picture order: column x, row y at y * width + x
    QByteArray palette;             // rawPalette with its 256 entries in reverse order
    QVector<QColor> pixels;         // W x H colours in picture order
    QVector<QColor> paletteColors;  // colours of palette: level 255 first
    QVector<double> tempsC;         // per pixel, in the order of levels
    QVector<double> tempsF;
    QString unitText;               // "\u2103" or "\u2109": the display unit's text
};
