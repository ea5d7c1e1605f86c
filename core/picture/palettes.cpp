#include "palettes.h"

#include <algorithm>
#include <cmath>

namespace {
QVector<QRgb> greyRamp(bool hotIsWhite)
{
    QVector<QRgb> table(256);
    for (int k = 0; k < 256; ++k) {
        const int v = hotIsWhite ? k : 255 - k;
        table[k] = qRgb(v, v, v);
    }
    return table;
}

// Blue through cyan, green and yellow to red: hue 240 degrees down to 0.
QVector<QRgb> rainbowTable()
{
    QVector<QRgb> table(256);
    for (int k = 0; k < 256; ++k)
        table[k] = QColor::fromHsv(240 - (k * 240 + 127) / 255, 255, 255).rgb();
    return table;
}

// Eight bands of clearly different hue whose brightness rises with temperature, so small
// steps show as a change of colour rather than of shade.
QVector<QRgb> highContrastTable()
{
    static const int hues[8] = { 270, 220, 180, 120, 60, 30, 0, 320 };
    QVector<QRgb> table(256);
    for (int k = 0; k < 256; ++k) {
        const int band = k / 32;
        const int within = k % 32;
        const int value = 120 + (band * 135) / 7;
        const int saturation = 255 - within * 3;
        table[k] = QColor::fromHsv(hues[band], saturation, std::min(255, value)).rgb();
    }
    return table;
}
}

namespace Palettes {
QVector<QRgb> table(const QString& name, const QVector<QColor>& cameraColours)
{
    if (name == QLatin1String(whiteHot))
        return greyRamp(true);
    if (name == QLatin1String(blackHot))
        return greyRamp(false);
    if (name == QLatin1String(rainbow))
        return rainbowTable();
    if (name == QLatin1String(highContrast))
        return highContrastTable();
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    if (cameraColours.size() == 256) {
        for (int k = 0; k < 256; ++k)
            table[k] = cameraColours.at(255 - k).rgb();
    }
    return table;
}
}
