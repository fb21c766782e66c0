// What optimize is asked: the frequencies and the site, the heights to search, the goal, the
// resistors' rating, the engine, and the files beside the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/commands/shared_options.hpp"
#include "export/nec_deck.hpp"
#include "export/units.hpp"
#include "model/rhombus_goal.hpp"
#include "numbers/numbers.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

// What optimize maximises: the gain on the axis at one elevation, or the front's peak.
using OptimizeGoal = GoalKind;

struct OptimizeRequest {
    std::vector<Single> frequenciesMHz;   // --frequency: one or more, bands named or in MHz
    Single maxWidthM = 0;                 // the site: --max-width, --max-length, or --site's box
    Single maxLengthM = 0;
    std::vector<Single> heightsM;         // --height: each searched; empty for the default
    ModelOptions model;                   // the ground, the wire, the termination
    SiteOptions site;
    std::optional<PathRequest> path;      // --from and --to: the goal on the path's modes
    int modes = 2;                        // --modes: the path's lowest modes the goal takes
    OptimizeGoal goal = OptimizeGoal::Axis;
    Single elevationDeg = 10;
    GoalFold over = GoalFold::Worst;
    Single pepWatts = 0;                  // --pep and --resistor-watts: the rating's
    Single resistorWatts = 0;
    EngineOptions engine;
    int jobs = 0;                         // engines at once; 0: one for each core
    OutputFormat format = OutputFormat::Text;
    DistanceUnit unit = DistanceUnit::Metres;   // --feet: the lengths shown, the request's
                                                // own already in metres
    std::string outputPath;               // --output; "" for standard output
    std::string deckFile;                 // each empty when not asked for
    std::string planFile;
    std::string plotFile;
};

}  // namespace rhombic
