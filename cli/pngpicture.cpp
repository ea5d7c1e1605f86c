/*
 * Turns one shot into PNG bytes: make() has levelColours() fill a table with one colour per level,
 * then hands the table and the levels to the writer. The palette and the isotherm therefore change
 * only table entries, not pixels. The bytes stay in a member, so a later make() may overwrite what
 * an earlier one returned.
 */
#include "pngpicture.h"

#include "isotherm.h"
#include "levelorder.h"
#include "palettes.h"
#include "shotview.h"

#include <algorithm>

// The options are kept by reference and must outlive this object.
PngPicture::PngPicture(const ExportOptions& options)
    : m_options(options)
    , m_paletteTable(Palettes::table(options.palette, {}))
{
}

const QByteArray* PngPicture::make(const ShotView& view,
    const std::array<double, 256>& temperatures, const std::bitset<256>& noTemperature,
    QString* error)
{
    const ShotFacts& facts = view.facts();
    std::array<quint32, 256> colours;
    if (!levelColours(view, temperatures, noTemperature, &colours, error))
        return nullptr;
    if (!m_writer.write(
            view.levels(), facts.width, facts.height, m_options.scale, colours, &m_png)) {
        *error = "the picture is too large";
        return nullptr;
    }
    return &m_png;
}

bool PngPicture::levelColours(const ShotView& view, const std::array<double, 256>& temperatures,
    const std::bitset<256>& noTemperature, std::array<quint32, 256>* colours, QString* error) const
{
    // Palette entries run from cold to hot: an inverted shot's levels take them in reverse.
    const ShotFacts& facts = view.facts();
    const kelvo::LevelOrder order(
        kelvo::CalibrationLine(facts.highLevel, facts.highTemp, facts.lowLevel, facts.lowTemp));
    if (m_options.palette.isEmpty()) {
        for (int k = 0; k < 256; ++k)
            (*colours)[size_t(k)] = ShotParts::rgbOf(view.paletteWord(order.rank(k)));
    } else if (!order.isInverted()) {
        std::copy(m_paletteTable.cbegin(), m_paletteTable.cend(), colours->begin());
    } else {
        // With 256 entries, level 0 takes entry 255 and level 255 takes entry 0.
        std::copy(m_paletteTable.crbegin(), m_paletteTable.crend(), colours->begin());
    }
    if (m_options.isothermMode == Isotherm::Mode::Off)
        return true;
    const Isotherm isotherm(m_options.isothermMode, m_options.isothermLow, m_options.isothermHigh,
        temperatures, noTemperature);
    // An isotherm that was asked for but cannot be drawn fails the picture, rather than leaving it
    // out unnoticed.
    if (!isotherm.isActive()) {
        *error = "no isotherm: the shot's calibration gives no temperatures";
        return false;
    }
    // Painted last, so that its colour replaces the palette's.
    isotherm.paint(*colours, m_options.isothermColour);
    return true;
}
