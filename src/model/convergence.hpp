// The model's own uncertainty: the same rhombus at three segment densities, how far each
// figure moves, and the digits that movement supports. Pure.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/figures.hpp"

namespace rhombic {

// The densities, legs' segments per wavelength (the corner wires half a segment long): the
// figures deck's own first.
inline constexpr std::array<int, 3> convergenceDensities{20, 30, 40};

// One figure at each density, its spread (the largest less the smallest), and the decimals
// the figure is printed with.
struct FigureSpread {
    std::string_view name;    // "feed_reactance_ohm", as in the records
    std::string_view label;   // "feed reactance (ohm)"
    std::array<double, 3> values;
    double spread = 0;
    int decimals = 2;
};

// The spreads of the figures of `figures` (one a density, in the order of
// convergenceDensities): the peak and its direction, the axis, F/B, F/R, the beamwidths, the
// feed impedance and SWR, and the power's shares in percent.
std::vector<FigureSpread> figureSpreads(const std::array<const ModelFigures*, 3>& figures);

// `value` with only the digits `spread` supports, at most `decimals`: rounded to the power
// of ten at or below the spread (783.7 with a spread of 45: "780"; -82.9 with 52: "-80";
// and 28.49 with 2.2: "28"; 19.47 with 0: "19.47").
std::string supportedText(double value, double spread, int decimals);

}  // namespace rhombic
