#pragma once

#include "calibrationline.h"

#include <QString>

// The plate labels its ends with the shot's own calibration line, the one the decoder fills the
// picture's temperatures with, so a level reads the same on the plate and in the picture.
using Calibration = kelvo::CalibrationLine;

// A temperature as the plate prints it: one decimal in the default locale, then the unit text;
// "--" for a value that is not finite (equal calibration levels).
QString plateTemperatureText(double temperature, const QString& unitText);
