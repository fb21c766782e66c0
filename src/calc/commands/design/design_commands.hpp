// rhombic-calc design, plan and nec: the table's design for a site (or designOnSite's on the
// real site, placed), written as the results screen's lines or records, an SVG plan, or a
// NEC-2 deck.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/calc.hpp"
#include "calc/commands/shared_options.hpp"
#include "export/nec_deck.hpp"
#include "export/units.hpp"
#include "numbers/numbers.hpp"
#include "numbers/run_failure.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

// What design, plan and nec share: the frequency and the site, the real site and its aim.
struct SiteDesignRequest {
    Single frequencyMHz = 0;
    Single maxWidthM = 0;
    Single maxLengthM = 0;
    SiteOptions site;
    std::optional<PathRequest> path;   // --from and --to: the aim on the real site
    DistanceUnit unit = DistanceUnit::Metres;
    std::string outputPath;            // --output; "" for standard output
};

struct DesignRequest : SiteDesignRequest {
    OutputFormat format = OutputFormat::Text;
    std::optional<Single> poleHeightM;   // --height: the poles' on the real site
};

struct PlanRequest : SiteDesignRequest {
    std::optional<Single> poleHeightM;
};

struct NecRequest : SiteDesignRequest {
    ModelOptions model;   // the deck's height, wire, ground and termination
};

// Each writes its output with status 0; a design that does not fit the site is written all
// the same with a warning (plan, nec). On the real site, a site that cannot be read, has a
// fault or leaves no room is refused in one line with status 2, and nothing is written. A
// calculation failure throws CalculationFailed.
CalcRun runDesign(const DesignRequest& request, FailureReporter& failures);
CalcRun runPlan(const PlanRequest& request);
CalcRun runNec(const NecRequest& request, std::string_view version);

}  // namespace rhombic
