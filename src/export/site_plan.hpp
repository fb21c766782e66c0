// The plan of a rhombus placed on a real site, as an SVG 1.1 drawing, north up. Pure.
#pragma once

#include <string>
#include <vector>

#include "design/rhombus_geometry.hpp"
#include "sheet/worksheet.hpp"
#include "site/stakeout_points.hpp"

namespace rhombic {

struct SitePlan {
    Worksheet sheet;                     // the design
    std::vector<PlanPoint> outline;      // the site's corners, as given, in site metres
    RhombusCorners poles;                // where they stand, in site metres
    std::vector<StakeoutPole> stakeout;  // their measures from the reference corner
    double marginM = 0;
    double targetBearingDeg = 0;         // the bearing asked for
    double axisBearingDeg = 0;           // the axis as placed, within the tolerance of it
};

// To scale, north up: the outline as given, the margin as a circle round each pole, the
// rhombus with its poles named and placed from the reference corner (with the straight
// distance from it), the reference corner, the bearing line to the target with its label,
// a north arrow and a scale bar. Each part is an element of its own class (site-outline,
// margin, rhombus, pole, corner-distance, reference-corner, bearing, north-arrow,
// scale-bar), for a reader to find. Well-formed XML, ASCII only; lengths in metres.
std::string sitePlanDrawing(const SitePlan& plan);

}  // namespace rhombic
