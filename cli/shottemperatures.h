#pragma once

#include "emissivitycorrection.h"
#include "exportoptions.h"

#include <QString>

#include <array>
#include <optional>

struct ShotFacts;

// The surface a shot is read as in kelvo-export: the command line's emissivity and reflected
// temperature, else what Kelvo keeps for the shot, else the camera's own reading.
kelvo::Surface exportSurface(const ExportOptions& options, const ShotFacts& facts,
    const std::optional<kelvo::Surface>& kept);
// The camera's surface: its stored emissivity, the assumed reflected temperature of the run.
kelvo::Surface cameraSurface(const ExportOptions& options, const ShotFacts& facts);

// The temperatures of one shot's 256 levels as kelvo-export writes them, in both units, read as
// one surface. Kept by a worker from shot to shot.
class ShotTemperatures
{
public:
    // false, with the reason, when the shot cannot be read as surface: its stored emissivity is
    // none a camera can be set to.
    bool read(const ShotFacts& facts, const kelvo::Surface& camera, const kelvo::Surface& surface,
        QString* reason);

    const std::array<double, 256>& celsius() const { return m_celsius; }
    const std::array<double, 256>& fahrenheit() const { return m_fahrenheit; }
    const std::array<double, 256>& inUnit(bool fahrenheit) const
    {
        return fahrenheit ? m_fahrenheit : m_celsius;
    }
    // Levels without a temperature (see kelvo::CorrectedTemperatures).
    const std::bitset<256>& missing() const { return m_missing; }
    // Whether the temperatures are not the camera's own reading.
    bool isCorrected() const { return m_corrected; }

private:
    std::array<double, 256> m_celsius {};
    std::array<double, 256> m_fahrenheit {};
    std::bitset<256> m_missing;
    bool m_corrected = false;
};
