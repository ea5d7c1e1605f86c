#pragma once

#include "calibrationline.h"

#include <bitset>
#include <optional>

namespace kelvo {
// The emissivity and the reflected temperature (degrees Celsius) a temperature is read with.
struct Surface
{
    double emissivity = 1.0;
    double reflectedCelsius = 20.0;

    bool operator==(const Surface& other) const
    {
        return emissivity == other.emissivity && reflectedCelsius == other.reflectedCelsius;
    }
    bool operator!=(const Surface& other) const { return !(*this == other); }
};

// What the camera does not store: the reflected temperature it assumed.
constexpr double defaultCameraReflectedCelsius = 20.0;
constexpr double minEmissivity = 0.01;
constexpr double maxEmissivity = 1.0;
constexpr double absoluteZeroCelsius = -273.15;
// Below this emissivity a surface reflects more than it emits: the corrected result depends
// mostly on the reflected temperature and is unreliable.
constexpr double reliableEmissivity = 0.60;

bool isValidEmissivity(double emissivity);
bool isValidTemperature(double celsius);

// The 256 level temperatures of a shot after the correction, in one unit. A level whose
// corrected radiation is zero or less has no temperature: it is marked in missing and its value
// is 0, never to be shown or counted.
struct CorrectedTemperatures
{
    LevelTemperatures values {};
    std::bitset<256> missing;

    bool hasTemperature(int level) const { return !missing.test(size_t(level)); }
};

// Reads a surface of emissivity e reflecting T_r from what a camera set to emissivity e_c and
// assuming T_rc stored: with every temperature in kelvin,
//   T = [(e_c T_c^4 + (1 - e_c) T_rc^4 - (1 - e) T_r^4) / e]^(1/4).
// The camera's radiation balance is undone, then redone with the user's surface.
class EmissivityCorrection
{
public:
    EmissivityCorrection(const Surface& camera, const Surface& wanted);

    // The camera's own reading: every value stays as stored.
    bool isIdentity() const { return m_identity; }
    const Surface& camera() const { return m_camera; }
    const Surface& wanted() const { return m_wanted; }

    // The corrected temperature of a stored one; none where the bracket is not positive. A
    // stored value that is not finite (a broken calibration) stays as it is.
    std::optional<double> celsius(double storedCelsius) const;

    // The corrected temperatures of the calibration's 256 levels in unit. Without a correction
    // they are line.levelTemperatures(unit), to the last bit.
    CorrectedTemperatures levelTemperatures(const CalibrationLine& line, int unit) const;
    // The same from the levels' stored Celsius temperatures.
    CorrectedTemperatures fromCelsius(const LevelTemperatures& storedCelsius, int unit) const;

private:
    Surface m_camera;
    Surface m_wanted;
    bool m_identity = true;
    double m_cameraTerm = 0.0; // (1 - e_c) T_rc^4
    double m_wantedTerm = 0.0; // (1 - e) T_r^4
};
}
