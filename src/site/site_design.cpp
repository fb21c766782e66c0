// The walk over the design table with the outline deciding what fits.
#include "site/site_design.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "design/design_table.hpp"
#include "design/quarter_wave_search.hpp"

namespace rhombic {

// Finds the largest design from the table that an outline can hold, and separately the box a wider
// search has to cover. One worksheet runs through the walk: the quarter wave is computed once from
// the frequency, then each row's count is stored and the design recomputed in place. Each
// candidate's half length and half width go to findPlacement, first just to learn whether it fits,
// then once more for the last count that did.
RhombusSize rhombusSize(const Worksheet& sheet) {
    const RhombusCorners corners = rhombusCorners(sheet);
    return {corners.far.x, corners.up.y};
}

std::optional<Placement> placeOnSite(const Worksheet& sheet, const SiteOutline& outline,
                                     const SiteRules& rules, PlacementGoal goal) {
    return findPlacement(outline, rhombusSize(sheet), rules.orientation, rules.marginM, goal);
}

SiteDesign designOnSite(Single frequencyMHz, const SiteOutline& outline, const SiteRules& rules) {
    Worksheet sheet;
    sheet.frequencyMHz = frequencyMHz;
    computeQuarterWave(sheet);
    SiteDesign design{sheet, SiteOutcome::NoRoom, std::nullopt};
    // The walk asks only whether each count fits; the design's count is then placed where
    // it has the most room.
    const auto placeBest = [&](SiteDesign& fitted) {
        // Works from the fitted sheet, since the walk's own sheet may already hold the count that
        // failed. MostRoom visits the same grid points until AnyFit's hit and then only trades up,
        // so a placement is found again.
        fitted.placement = placeOnSite(fitted.sheet, outline, rules, PlacementGoal::MostRoom);
        return fitted;
    };
    for (const DesignRow& row : designTable) {
        sheet.quarterWaves = static_cast<Single>(row.quarterWaves);   // 9 to 55: exact
        computeDesign(sheet);
        const std::optional<Placement> placement =
            placeOnSite(sheet, outline, rules, PlacementGoal::AnyFit);
        if (!placement) {
            // NoRoom still standing means no row has fitted yet.
            if (design.outcome == SiteOutcome::NoRoom) {
                design.sheet = sheet;
                return design;
            }
            return placeBest(design);
        }
        design = {sheet, SiteOutcome::Fitted, placement};
    }
    design.outcome = SiteOutcome::OutsideRange;
    return placeBest(design);
}

SiteBox siteSearchBox(const SiteOutline& outline, const SiteRules& rules) {
    const PlanPoint along = bearingDirection(rules.orientation.bearingDeg);
    const std::vector<PlanPoint>& corners = outline.corners();
    double lowAlong = 0, highAlong = 0, lowAcross = 0, highAcross = 0, diameter = 0;
    for (std::size_t at = 0; at < corners.size(); ++at) {
        const PlanPoint corner = corners[at];
        const double a = corner.x * along.x + corner.y * along.y;
        // Positive to the right of the bearing: due east, a corner at (30, 10) gives a = 30 and c
        // = -10.
        const double c = corner.x * along.y - corner.y * along.x;
        lowAlong = at == 0 ? a : std::min(lowAlong, a);
        highAlong = at == 0 ? a : std::max(highAlong, a);
        lowAcross = at == 0 ? c : std::min(lowAcross, c);
        highAcross = at == 0 ? c : std::max(highAcross, c);
        for (const PlanPoint other : corners) {
            diameter = std::max(diameter, std::hypot(other.x - corner.x, other.y - corner.y));
        }
    }
    const bool turns = rules.orientation.toleranceDeg > 0;
    const double reach = 2 * rules.marginM;
    // An extent of 100 with a margin of 5 gives 90; a margin that eats the whole extent gives 1.
    const auto bound = [&](double extent) { return std::max((turns ? diameter : extent) - reach, 1.0); };
    return {bound(highAlong - lowAlong), bound(highAcross - lowAcross)};
}

}  // namespace rhombic
