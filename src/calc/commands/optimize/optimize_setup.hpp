// optimize's request as the search takes it: the frequencies and heights, the resistors'
// rating, the path's modes of the goal; and the refusals found before anything runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/commands/optimize/optimize_request.hpp"
#include "calc/commands/optimize/search_runs.hpp"
#include "calc/site_command.hpp"
#include "export/nec_deck.hpp"
#include "model/rhombus_goal.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

inline constexpr std::string_view optimizeWord = "optimize";

struct OptimizeSetup {
    const OptimizeRequest& request;
    std::vector<Single> frequencies;   // as given
    Single lowestMHz;                  // the search's and the table's frequency
    std::vector<Single> heights;       // as given, or the default
    std::optional<ResistorRating> resistors;
    std::optional<PathPlan> plan;      // with --from and --to
    std::vector<GoalMode> goalModes;   // the plan's modes that the goal takes
};

// The deck's options of `options` with the poles `heightM` high.
ModelOptions deckOptions(const OptimizeSetup& options, Single heightM);

bool terminated(const OptimizeSetup& options);

// The goal of the search: on the path's modes where there is a path, else the request's.
RhombusGoal goalOf(const OptimizeSetup& options);

// The request's frequencies and heights as the search takes them; no resistors yet.
OptimizeSetup setupOf(const OptimizeRequest& request);

// Plans `options`' path, where given, and takes its lowest modes for the goal; the usage
// failure where the two places are one or the path has no mode to aim at.
std::optional<CalcRun> planThePath(OptimizeSetup& options);

// Sizes `options`' resistors from --pep and --resistor-watts, where given; the usage failure
// when only one of them is given or no network of them takes half the PEP.
std::optional<CalcRun> rateResistors(OptimizeSetup& options);

// The failure of optimize with `status`, its message on standard error.
CalcRun failed(int status, const std::string& message);

// What the real site's steps take from `request`.
SiteAsk siteAskOf(const OptimizeRequest& request);

}  // namespace rhombic
