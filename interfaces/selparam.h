#pragma once

#include <QMetaType>

// Statistics of one measurement shape in the unit of the shown shot. The three doubles come
// first and in this order: the program reads only them.
struct SelParam
{
    double low = 0.0;
    double high = 0.0;
    double average = 0.0;
    int pixelCount = 0;     // pixels the shape covers
};
Q_DECLARE_METATYPE(SelParam*)
