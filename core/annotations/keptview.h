#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

#include "isothermrecord.h"

// The settings of the view kept with a shot, in the "view" object of its annotations:
//
//     "view": { "palette": "iron",
//               "isotherm": { "mode": "between", "low": 30.5, "high": 42, "colour": "#00ff00" },
//               "reference": 1 }
//
// The isotherm's ends are the typed temperatures in Celsius; "reference" is the index (from 0)
// in "shapes" of the shape the ΔT column compares with. A value that is missing or not valid
// counts as not kept, so the shot opens with what the viewer shows at that moment.
struct KeptView
{
    // The isotherm modes, numbered as the viewer numbers them.
    enum IsothermMode {
        NoIsotherm = -1, // nothing kept
        IsothermOff = 0,
        IsothermAbove = 1,
        IsothermBelow = 2,
        IsothermBetween = 3,
    };

    QString palette; // a palette's name; empty when none is kept
    int isothermMode = NoIsotherm;
    double isothermLowC = 0.0;
    double isothermHighC = 0.0;
    QString isothermColour; // "#rrggbb"; empty for the viewer's own
    int reference = -1; // -1: no reference

    bool operator==(const KeptView& other) const;
    bool operator!=(const KeptView& other) const { return !(*this == other); }

    // The kept isotherm as the viewer takes it; nothing when none is kept.
    std::optional<IsothermRecord> isotherm() const;
    void setIsotherm(const IsothermRecord& isotherm);

    static KeptView read(const QJsonObject& view);
    // Sets the keys this version knows in view (removing those not kept) and leaves every
    // other key as it is, so settings of later versions survive.
    void writeInto(QJsonObject* view) const;
};
