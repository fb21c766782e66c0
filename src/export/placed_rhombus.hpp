// A rhombus placed on a real site, written out: its poles measured from the reference corner
// (and on the map where the site is), the placement's record, the site plan turned to north
// and the stake-out. Pure.
#pragma once

#include <string>
#include <vector>

#include "export/records.hpp"
#include "export/stakeout.hpp"
#include "numbers/numbers.hpp"
#include "sheet/worksheet.hpp"
#include "site/placement.hpp"
#include "site/site_design.hpp"
#include "site/site_outline.hpp"
#include "site/site_source.hpp"
#include "site/stakeout_points.hpp"

namespace rhombic {

struct PlacedRhombus {
    Placement placement;
    RhombusCorners poles;
    std::vector<StakeoutPole> measured;   // from the reference corner, on the map where known
    Record record;                        // placementRecord's: the bearing and its turn
                                          // from the one asked, folded into -180..180
};

// `sheet`'s rhombus at `placement` on the site of `source` and `outline` under `rules`, the
// poles `heightM` high.
PlacedRhombus placeRhombus(const SiteSource& source, const SiteOutline& outline,
                           const SiteRules& rules, const Worksheet& sheet,
                           const Placement& placement, double heightM);

// The site plan of `sheet` placed on the site, north up.
std::string placedSitePlan(const SiteSource& source, const SiteRules& rules,
                           const Worksheet& sheet, const PlacedRhombus& placed);

// The stake-out of the placed rhombus in `format`, titled for `frequencyMHz`.
// Precondition: the site is on the map (source.origin) unless the format is CSV.
std::string placedStakeout(const SiteSource& source, const PlacedRhombus& placed,
                           Single frequencyMHz, StakeoutFormat format);

}  // namespace rhombic
