// The command line: a command and its long options, each value read and checked. Writes
// nothing; a problem comes back as its one-line message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/commands/model/model_request.hpp"
#include "calc/commands/optimize/optimize_request.hpp"
#include "calc/commands/shared_options.hpp"
#include "export/nec_deck.hpp"
#include "export/units.hpp"
#include "model/rhombus_goal.hpp"
#include "model/rhombus_search.hpp"
#include "numbers/numbers.hpp"
#include "path/path_plan.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {

enum class Command { Design, Termination, Sweep, Nec, Plan, Model, Pattern, Optimize, Path };

// The options of optimize beyond the site, the deck, --jobs and --engine.
struct OptimizeArguments {
    std::vector<Single> frequenciesMHz;   // --frequency: one or more, bands named or in MHz
    std::vector<Single> heightsM;         // --height: each searched; empty for the default
    OptimizeGoal goal = OptimizeGoal::Axis;
    Single elevationDeg = 10;
    GoalFold over = GoalFold::Worst;
    int modes = 2;                        // --modes: the path's lowest modes the goal takes
    std::string deckFile;                 // each empty when not asked for
    std::string planFile;
    std::string plotFile;
};

// The line as read: every value a command may take, those it does not take 0; each
// command's reader (the table of commands) takes its own request from it.
struct ParsedLine {
    Command command = Command::Design;
    OutputFormat format = OutputFormat::Text;
    Single frequencyMHz = 0;
    Single maxWidthM = 0;
    Single maxLengthM = 0;
    Single pepWatts = 0;
    Single resistorWatts = 0;
    Single fromMHz = 0;
    Single toMHz = 0;
    Single stepMHz = 0;
    ModelOptions model;
    bool buildable = false;                        // termination: list buildable networks
    ResistorSeries series = ResistorSeries::E24;   // of this series
    // model and pattern
    Single sideM = 0;                  // a rhombus given by side and leg angle: both > 0
    Single legAngleDeg = 0;
    std::vector<Single> frequencies;   // the built antenna at these; empty: --frequency's
    int jobs = 0;                      // engines at once; 0: one for each core
    std::vector<Single> elevationsDeg{defaultElevationsDeg.begin(), defaultElevationsDeg.end()};
    EngineOptions engine;
    bool check = false;                // also the free-space average-gain test
    bool convergence = false;          // also the legs at lambda/30 and lambda/40, the spreads
    bool resistorsGiven = false;       // --pep and --resistor-watts
    PatternPlot plot = PatternPlot::None;   // pattern: CSV, or this SVG plot
    // --feet: the site, the height and the side are given in feet, and lengths are shown in
    // feet; runCalc converts them to metres before anything is calculated
    DistanceUnit unit = DistanceUnit::Metres;
    std::string outputPath;   // --output: the file for the output; "" for standard output
    OptimizeArguments optimize;
    PathRequest path;   // path: --from, --to (places here), --long-path, --layer-heights,
                        // --min-elevation
    bool pathGiven = false;   // model: --from and --to, the gains at the path's modes;
                              // optimize: the goal on the path's modes
    SiteOptions site;
};

struct ParsedArguments {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Refuse;
    ParsedLine request;       // for Run: every value the command needs, each greater than 0
    std::string message;   // for Refuse: what is wrong, naming the option; no program name
};

// `arguments` as main receives them, the program's name first. The first problem found,
// in the order of the command line, refuses the whole line. Looks at the file system only
// to tell whether two outputs name one file.
ParsedArguments parseArguments(const std::vector<std::string>& arguments);

}  // namespace rhombic
