/*
 * Decides which surface a shot is read as and computes its 256 level temperatures for it. read()
 * starts from the camera's own temperatures and replaces them only when the two surfaces call for
 * a correction.
 */
#include "shottemperatures.h"

#include "shotview.h"
#include "temperatureunit.h"


kelvo::Surface cameraSurface(const ExportOptions& options, const ShotFacts& facts)
{
    return { facts.emissivity / 100.0,
        options.cameraReflectedCelsius.value_or(kelvo::defaultCameraReflectedCelsius) };
}

kelvo::Surface exportSurface(
    const ExportOptions& options, const ShotFacts& facts, const std::optional<kelvo::Surface>& kept)
{
    kelvo::Surface surface = kept ? *kept : cameraSurface(options, facts);
    // Each option replaces only its own half: with an emissivity alone, the reflected temperature
    // of the kept or camera surface stays.
    if (options.emissivity)
        surface.emissivity = *options.emissivity;
    if (options.reflectedCelsius)
        surface.reflectedCelsius = *options.reflectedCelsius;
    return surface;
}

bool ShotTemperatures::read(const ShotFacts& facts, const kelvo::Surface& camera,
    const kelvo::Surface& surface, QString* reason)
{
    ShotParts::levelTemperatures(facts, &m_celsius, &m_fahrenheit);
    const kelvo::EmissivityCorrection correction(camera, surface);
    m_corrected = !correction.isIdentity();
    // The object is reused, so the previous shot's missing levels must go even when this one needs
    // no correction.
    m_missing.reset();
    if (!m_corrected)
        return true;
    // Checked only here, so a shot with an odd stored emissivity can still be read uncorrected.
    if (!kelvo::isValidEmissivity(camera.emissivity)) {
        *reason = QString("cannot correct the temperatures: the stored emissivity %1 is not "
                          "between 0.01 and 1.00")
                      .arg(camera.emissivity, 0, 'f', 2);
        return false;
    }
    // Both units are computed from the camera's Celsius values, so m_celsius may be overwritten
    // only after both calls.
    const kelvo::CorrectedTemperatures fahrenheit
        = correction.fromCelsius(m_celsius, kelvo::Fahrenheit);
    const kelvo::CorrectedTemperatures celsius = correction.fromCelsius(m_celsius, kelvo::Celsius);
    m_celsius = celsius.values;
    m_fahrenheit = fahrenheit.values;
    m_missing = celsius.missing;
    return true;
}
