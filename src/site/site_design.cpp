// The walk over the design table with the outline deciding what fits.
#include "site/site_design.hpp"

#include "design/design_table.hpp"
#include "design/quarter_wave_search.hpp"

namespace rhombic {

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
        fitted.placement = placeOnSite(fitted.sheet, outline, rules, PlacementGoal::MostRoom);
        return fitted;
    };
    for (const DesignRow& row : designTable) {
        sheet.quarterWaves = static_cast<Single>(row.quarterWaves);   // 9 to 55: exact
        computeDesign(sheet);
        const std::optional<Placement> placement =
            placeOnSite(sheet, outline, rules, PlacementGoal::AnyFit);
        if (!placement) {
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

}  // namespace rhombic
