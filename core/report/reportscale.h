#pragma once

#include "reportinput.h"

#include <QLocale>

#include <optional>

struct ThermalImageData;

// The report's colour scale of a shot as the viewer shows it: the shot's palette stretched over
// the display range minV..maxV (levels), its ends labelled with their temperatures in the unit,
// one decimal in the locale's notation ("--" where the calibration gives none); the low text is
// the colder end's, also on an inverted shot. Empty when the shot has no full palette.
ReportColourScale colourScaleOf(
    const ThermalImageData& data, int minV, int maxV, int unit, const QLocale& locale);

// The isotherm's band on a colour scale, as fractions of the bar's length from its cold end.
struct ReportScaleBand
{
    double from = 0.0;
    double to = 0.0;
    QColor colour;
};

// The colour scale of a shot as its picture is shown, in one place for the window's report and
// kelvo-export's: colourScaleOf, its bar in shownPalette (the palette the picture is shown in,
// entry 0 the coldest; ignored unless it has one colour per palette entry), and the isotherm's
// band when there is one.
ReportColourScale shownColourScale(const ThermalImageData& data, int minV, int maxV, int unit,
    const QLocale& locale, const QVector<QRgb>& shownPalette,
    const std::optional<ReportScaleBand>& band);
