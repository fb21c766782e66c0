// The design on a real site: the fixed table's largest odd count of quarter waves whose
// rhombus has a placement on the outline, and that placement. Writes nothing.
#pragma once

#include <optional>

#include "sheet/worksheet.hpp"
#include "site/placement.hpp"
#include "site/site_outline.hpp"

namespace rhombic {

enum class SiteOutcome {
    Fitted,         // the largest count that fits, below 55
    OutsideRange,   // 55 fits: the site allows more than the table has
    NoRoom,         // not even 9 fits
};

// What is asked of the site beyond its outline.
struct SiteRules {
    AxisOrientation orientation;
    double marginM = 0;
};

struct SiteDesign {
    Worksheet sheet;                  // the design's fields as the search stores them
    SiteOutcome outcome;
    std::optional<Placement> placement;   // for Fitted and OutsideRange
};

// The rhombus of the sheet's stored width and length, halved.
RhombusSize rhombusSize(const Worksheet& sheet);

// Where the rhombus of the sheet's stored width and length stands on the outline under
// `rules`: for AnyFit whether it fits anywhere, for MostRoom where it fits best (as
// findPlacement). The test any search over rhombi (the optimizer's) asks of a candidate.
std::optional<Placement> placeOnSite(const Worksheet& sheet, const SiteOutline& outline,
                                     const SiteRules& rules, PlacementGoal goal);

// The box that holds every rhombus placed on the outline under `rules`, as the optimizer
// searches it: along the bearing asked and across it, the outline's extent less the margin
// at both ends; where the axis may turn, the outline's diameter both ways. In metres, at
// least 1; the caller stores them.
struct SiteBox {
    double lengthM;
    double widthM;
};
SiteBox siteSearchBox(const SiteOutline& outline, const SiteRules& rules);

// From 9 quarter waves up by 2, each count's pass as the quarter-wave search stores it, while
// findPlacement finds room for its rhombus: the last that fits is the design (a count that
// does not fit ends the walk, as on the plain site). The sheet holds `frequencyMHz` and the
// fitted count's design; for NoRoom, 9's. A store that overflows is the run failure.
// Precondition: frequencyMHz > 0, rules.marginM >= 0.
SiteDesign designOnSite(Single frequencyMHz, const SiteOutline& outline, const SiteRules& rules);

}  // namespace rhombic
