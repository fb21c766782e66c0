// Maxima found, not sampled: the finer pattern that a second run of a model's deck takes
// about the directions its figures rest on, and the figures' output with it. Pure.
#pragma once

#include <vector>

#include "export/nec_deck.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"

namespace rhombic {

// The refinement's step in degrees: the lattice of the finest scan the figures are held to.
inline constexpr double refinedStepDeg = 0.25;

// The grids, on the 0.25-degree lattice, that fix the figures of `figures` (worked out from
// the coarse tables of `output`): about each lobe's peak (1.5 degrees either way), along its
// azimuth and elevation cuts past the -3 dB points, and the rear half (azimuth 90 to 270)
// at the peak's elevation, each within half a degree of the coarse peak's elevation and
// azimuth, where the refined peak lies. Never below the horizon over a ground.
std::vector<PatternGrid> refinementGrids(const NecOutput& output, const ModelFigures& figures);

// `coarse` with the pattern tables of `fine` (a run of the same deck with other pattern
// cards) after its own: the figures then read each direction from the finest table.
NecOutput withFinerPatterns(NecOutput coarse, const NecOutput& fine);

}  // namespace rhombic
