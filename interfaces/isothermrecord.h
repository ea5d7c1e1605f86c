#pragma once

#include <QColor>

// The isotherm as a plain value: the typed ends in Celsius, so it can be kept with a shot.
struct IsothermRecord
{
    enum class Mode {
        Off = 0,
        Above = 1, // lowC alone counts
        Below = 2, // lowC alone counts
        Between = 3,
    };

    Mode mode = Mode::Off;
    double lowC = 0.0;
    double highC = 0.0;
    QColor colour; // invalid: the viewer's own colour

    bool operator==(const IsothermRecord& other) const
    {
        return mode == other.mode && lowC == other.lowC && highC == other.highC
            && colour == other.colour;
    }
};
