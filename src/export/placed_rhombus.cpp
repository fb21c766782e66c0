// The placed rhombus written out: the measures, the record, the plan and the stake-out.
#include "export/placed_rhombus.hpp"

#include <cmath>

#include "design/rhombus_geometry.hpp"
#include "export/real_text.hpp"
#include "export/site_plan.hpp"
#include "site/local_frame.hpp"

namespace rhombic {
namespace {

// The turn from the bearing asked, folded into -180 to 180.
double turnFrom(double askedDeg, double placedDeg) {
    // Asked 350 and placed 10 gives -340, folded to 20. The bounds leave out -180, so a half turn
    // reads 180 whichever way it was reached.
    double turnDeg = placedDeg - askedDeg;
    while (turnDeg > 180) turnDeg -= 360;
    while (turnDeg <= -180) turnDeg += 360;
    return turnDeg;
}

// A bearing in 0 to 360: -90 -> 270.
double normalBearing(double bearingDeg) {
    // fmod drops whole turns but keeps the sign of its first operand: -450 gives -90, which the
    // next step lifts to 270.
    double folded = std::fmod(bearingDeg, 360.0);
    if (folded < 0) folded += 360;
    // A bearing of -360 leaves fmod as -0.0, which equals 0; giving a plain 0 drops the minus
    // sign.
    return folded == 0 ? 0 : folded;
}

}  // namespace

PlacedRhombus placeRhombus(const SiteSource& source, const SiteOutline& outline,
                           const SiteRules& rules, const Worksheet& sheet,
                           const Placement& placement, double heightM) {
    const RhombusCorners poles = placedCorners(rhombusSize(sheet), placement);
    std::vector<StakeoutPole> measured = stakeoutPoles(outline, poles, heightM);
    // The map places must be filled in before placementRecord reads the poles below. Without an
    // origin the poles keep the geo that stakeoutPoles gave them.
    if (source.origin) {
        const LocalFrame frame(*source.origin);
        for (StakeoutPole& pole : measured) pole.geo = frame.toGeo(pole.siteM);
    }
    const double askedDeg = rules.orientation.bearingDeg;
    Record record = placementRecord(normalBearing(placement.axisBearingDeg),
                                    turnFrom(askedDeg, placement.axisBearingDeg), rules.marginM,
                                    placement.centre, measured);
    // The record is already built from `measured`, so the poles can be moved out here. The
    // placement keeps its bearing unfolded.
    return {placement, poles, std::move(measured), std::move(record)};
}

std::string placedSitePlan(const SiteSource& source, const SiteRules& rules,
                           const Worksheet& sheet, const PlacedRhombus& placed) {
    return sitePlanDrawing({sheet, source.corners, placed.poles, placed.measured, rules.marginM,
                            normalBearing(rules.orientation.bearingDeg),
                            normalBearing(placed.placement.axisBearingDeg)});
}

std::string placedStakeout(const SiteSource& source, const PlacedRhombus& placed,
                           Single frequencyMHz, StakeoutFormat format) {
    std::vector<GeoPoint> outlineGeo;
    if (source.origin) {
        const LocalFrame frame(*source.origin);
        // Built on the same source.origin as the poles in placeRhombus, so outline and poles agree
        // on the map.
        for (const PlanPoint corner : source.corners) outlineGeo.push_back(frame.toGeo(corner));
    }
    const Stakeout stakeout{"Rhombic antenna, " + shortestText(frequencyMHz) + " MHz",
                            placed.measured, outlineGeo};
    return stakeoutText(stakeout, format);
}

}  // namespace rhombic
