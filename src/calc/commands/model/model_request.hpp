// What model and pattern are asked: the rhombus (the site's design, or given by side and leg
// angle) and what it stands over, the engine, and each command's own options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/commands/shared_options.hpp"
#include "export/nec_deck.hpp"
#include "export/units.hpp"
#include "model/figures.hpp"
#include "numbers/numbers.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

// What model and pattern both take.
struct ModelSubject {
    Single frequencyMHz = 0;
    Single maxWidthM = 0;      // the site (--max-width, --max-length), or
    Single maxLengthM = 0;
    Single sideM = 0;          // a rhombus given by side and leg angle: both > 0
    Single legAngleDeg = 0;
    ModelOptions model;
    SiteOptions site;
    std::optional<PathRequest> path;   // --from and --to: on the real site the aim; model
                                       // also shows the gains at the path's modes
    EngineOptions engine;
    OutputFormat format = OutputFormat::Text;
    // --feet: the site, the height and the side are given in feet, and lengths are shown in
    // feet; the reader converts them to metres before anything is calculated
    DistanceUnit unit = DistanceUnit::Metres;
    std::string outputPath;    // --output; "" for standard output
};

struct ModelRequest : ModelSubject {
    std::vector<Single> bandMHz;   // --frequencies: the built antenna at these; empty: the design's
    std::vector<Single> elevationsDeg{defaultElevationsDeg.begin(), defaultElevationsDeg.end()};
    int jobs = 0;                  // engines at once; 0: one for each core
    bool check = false;            // also the free-space average-gain test
    bool convergence = false;      // also the legs at lambda/30 and lambda/40, the spreads
    std::optional<ResistorOptions> resistors;   // --pep and --resistor-watts
};

enum class PatternPlot { None, Azimuth, Elevation };

struct PatternRequest : ModelSubject {
    PatternPlot plot = PatternPlot::None;   // CSV, or this SVG plot
};

}  // namespace rhombic
