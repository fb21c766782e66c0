// The model's own uncertainty: the same rhombus at three segment densities and how far each
// figure of the figures' table moves. Pure.
#pragma once

#include <array>

#include "export/records.hpp"
#include "model/figure_table.hpp"
#include "model/figures.hpp"

namespace rhombic {

// The densities, legs' segments per wavelength (the corner wires half a segment long): the
// figures deck's own first.
inline constexpr std::array<int, 3> convergenceDensities{20, 30, 40};

// The spreads of every figure of figureTable but the flags, from `figures` (one a density,
// in the order of convergenceDensities).
FigureSpreads figureSpreads(const std::array<const ModelFigures*, 3>& figures);

// The spreads as the list `convergence`, an item a figure: figure (its record name), label,
// at_20, at_30, at_40 (to `significant` digits), spread, spread_text (in the text's unit,
// to two digits) and supported (the text the digits
// of its spread give the lambda/20 value).
RecordField convergenceList(const FigureSpreads& spreads, int significant = 6);

}  // namespace rhombic
