#pragma once

#include "reportinput.h"

#include <QLocale>

struct ThermalImageData;

// The report's colour scale of a shot as the viewer shows it: the shot's palette stretched over
// the display range minV..maxV (levels), its ends labelled with their temperatures in the unit,
// one decimal in the locale's notation ("--" where the calibration gives none). Empty when the
// shot has no full palette.
ReportColourScale colourScaleOf(
    const ThermalImageData& data, int minV, int maxV, int unit, const QLocale& locale);
