// The pattern written out: every value as CSV, and polar plots of the two cuts through the
// peak as SVG on the log scale of the amateur handbooks. Pure: text out.
#pragma once

#include <span>
#include <string>

#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "numbers/numbers.hpp"
#include "path/hop_modes.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

// "elevation_deg,azimuth_deg,gain_dbi" and a row for each direction of every table, azimuth
// -180..180 from the axis; a direction two tables give is written once, from the first.
// Where NEC found no field (the horizon over a real ground) the gain is -999.99, as it prints.
std::string patternCsv(const NecOutput& output);

enum class PlotCut {
    Azimuth,     // all round at the peak's elevation, the axis up
    Elevation,   // through the peak's azimuth, over the zenith to the opposite side
};

// One polar plot: rings in dBi on the log scale (each 2 dB below the peak 0.89 of the radius),
// the -3 dB ring dashed, the beam axis and the peak's direction marked, and a legend of the
// peak, the axis gain, the beamwidths, F/B and the feed impedance. `title` heads it (the
// design and frequency). A complete SVG document.
std::string patternSvg(const NecOutput& output, const ModelFigures& figures, PlotCut cut,
                       std::string_view title);

// The modes of a path on an elevation plot of patternSvg: each a band of angle from its low
// elevation to its high (at least half a degree wide), from the centre out to the peak's
// ring on the side ahead, named beyond the ring; those of `goal` (the modes the search
// aimed at) darker. An SVG group, for a viewer to put before the plot's end: the plot
// itself stays as patternSvg writes it.
std::string elevationModeBands(std::span<const HopMode> modes, std::span<const HopMode> goal);

// The title of a plot of the rhombus of `sheet` at `frequencyMHz`, short, as the plot adds
// its cut to it: "31 quarter waves at 54 degrees, 14.2 MHz".
std::string patternTitle(const Worksheet& sheet, Single frequencyMHz);

}  // namespace rhombic
