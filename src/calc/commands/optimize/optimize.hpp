// rhombic-calc optimize: the best rhombus for a site by a NEC search over side and leg angle,
// modelled in full beside the table's design.
#pragma once

#include <string_view>

#include "calc/calc.hpp"
#include "calc/commands/optimize/optimize_request.hpp"
#include "calc/model_host.hpp"

namespace rhombic {

// The search with quick decks (the goal's directions only) as parallel engine runs, then the
// full model of the best design and of the table's at every frequency, in `request.format`.
// Precondition: its frequencies not empty.
CalcRun runOptimize(const OptimizeRequest& request, ModelHost* host, std::string_view version);

}  // namespace rhombic
