// The real site as the commands take it: the outline read, the rhombus placed on it, the
// plan and the stake-out. Writes nothing itself: the run carries the texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calc.hpp"
#include "calc/commands/shared_options.hpp"
#include "export/calculation.hpp"
#include "export/placed_rhombus.hpp"
#include "export/records.hpp"
#include "export/stakeout.hpp"
#include "export/units.hpp"
#include "numbers/run_failure.hpp"
#include "path/path_plan.hpp"
#include "site/placement.hpp"
#include "site/site_design.hpp"
#include "site/site_source.hpp"
#include "site/stakeout_points.hpp"

namespace rhombic {

// What the real site's steps take from a command's request.
struct SiteAsk {
    std::string_view command;                 // "model", for the messages
    Single frequencyMHz;
    Single maxWidthM;                         // the rectangle, where no --site file names it
    Single maxLengthM;
    const SiteOptions& site;
    const std::optional<PathRequest>& path;   // the bearing to --to, where given
    DistanceUnit unit;
    double poleHeightM;                       // the poles' height in the stake-out
};

// The site of a request: its source (corners, and the reference corner on the map where
// known), the outline, the rules of the placement, the bearing asked (--axis-bearing, or
// the path's to --to) and the stake-out's format when one is asked for.
struct SiteSetup {
    SiteSource source;
    SiteOutline outline;
    SiteRules rules;
    std::optional<StakeoutFormat> format;
};

// The site `ask` gives (its site given), or the run that refuses it in one line with
// status 2: a site that cannot be read or has a fault, --feet, a stake-out it cannot write.
std::variant<SiteSetup, CalcRun> takeSite(const SiteAsk& ask);

// A design placed on the site: where it sits, its poles, and their record.
using SitePlacement = PlacedRhombus;

// `sheet`'s rhombus at `placement`, the poles `heightM` high.
SitePlacement placedOnSite(const SiteSetup& site, const Worksheet& sheet,
                           const Placement& placement, double heightM);

// The site plan of `sheet` placed on the site.
std::string sitePlanOf(const SiteSetup& site, const Worksheet& sheet, const SitePlacement& placed);

// The stake-out file the request asks for (--stakeout); none when it asks for none.
std::vector<OutputFile> stakeoutFiles(const SiteAsk& ask, const SiteSetup& site,
                                      const SitePlacement& placed);

// The design table's design on the site and where it sits.
struct SiteDesigned {
    DesignResult result;
    SitePlacement placed;
};

// designOnSite's design for `ask` on `site`, placed where it has the most room, or the
// run that refuses a site leaving no room for 9 quarter waves.
std::variant<SiteDesigned, CalcRun> designedOnSite(const SiteAsk& ask, const SiteSetup& site);

}  // namespace rhombic
