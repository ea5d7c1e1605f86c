#pragma once

#include <QSize>
#include <QVector>

#include "emissivitycorrection.h"
#include "pictureanalysis.h"
#include "selparam.h"
#include "shapegeometry.h"

namespace ShapeStats {
// Low, high and average of the temperatures (one per picture pixel, row after row) of the
// pixels the shape covers; pixels outside the picture are left out. A shape that covers no
// pixel, or temperatures that do not fill the picture, give zeros and a pixel count of 0.
SelParam measure(const ShapeGeometry& shape, const QVector<double>& temps, QSize picture);
// The same over the levels of a shape's pixels (census) read through a corrected table: pixels
// whose level has no temperature are left out and counted in *leftOut.
SelParam measure(const PictureAnalysis::LevelCensus& census,
    const kelvo::CorrectedTemperatures& temperatures, int* leftOut);
}
