// The second pass of the model commands: each model with figures run again with finer
// pattern cards about the directions its figures rest on, and its figures worked out anew.
#pragma once

#include <vector>

#include "calc/model_host.hpp"
#include "calc/commands/model_runs.hpp"

namespace rhombic {

// For each run of `runs` (those of `decks`, in order) that gave figures: its deck with the
// refinement's pattern cards in place of its own, run on `engine` (at most `jobs` at once),
// and the figures of both outputs together in place of the coarse ones. A refinement that
// fails leaves its run with the trouble.
void refineModelRuns(const EngineSetting& setting, const std::vector<ModelDeck>& decks,
                     std::vector<ModelRun>& runs, ModelHost& host);

}  // namespace rhombic
