#include "reportscale.h"

#include "calibrationline.h"
#include "levelorder.h"
#include "temperaturetext.h"
#include "thermalimagedata.h"

#include <cmath>

ReportColourScale colourScaleOf(
    const ThermalImageData& data, int minV, int maxV, int unit, const QLocale& locale)
{
    ReportColourScale scale;
    if (data.paletteColors.size() != 256)
        return scale;
    // Between the range's ends the levels are stretched over the whole palette, so the bar
    // shows every palette entry from the coldest (stored first, listed last) to the hottest.
    scale.colours.reserve(256);
    for (int entry = 0; entry < 256; ++entry)
        scale.colours.append(data.paletteColors.at(255 - entry).rgb());
    const kelvo::CalibrationLine calibration(data);
    const kelvo::LevelOrder order(calibration);
    scale.lowText
        = kelvo::temperatureText(calibration.temperatureAt(order.colder(minV, maxV), unit), locale);
    scale.highText
        = kelvo::temperatureText(calibration.temperatureAt(order.hotter(minV, maxV), unit), locale);
    return scale;
}

ReportColourScale shownColourScale(const ThermalImageData& data, int minV, int maxV, int unit,
    const QLocale& locale, const QVector<QRgb>& shownPalette,
    const std::optional<ReportScaleBand>& band)
{
    ReportColourScale scale = colourScaleOf(data, minV, maxV, unit, locale);
    if (shownPalette.size() == scale.colours.size())
        scale.colours = shownPalette;
    if (band) {
        scale.hasBand = true;
        scale.bandFrom = band->from;
        scale.bandTo = band->to;
        scale.bandColour = band->colour;
    }
    return scale;
}
