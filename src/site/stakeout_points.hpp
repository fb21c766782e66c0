// The poles as one stakes them out: from the reference corner, along the site's first edge
// and across it, and their heights. Pure; their places on the map are added by the caller
// that has the site's local frame.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "design/rhombus_geometry.hpp"
#include "site/geo_point.hpp"
#include "site/site_outline.hpp"

namespace rhombic {

struct StakeoutPole {
    std::string_view name;   // "feed", "termination", "left", "right" (facing the target)
    PlanPoint siteM;         // x east, y north from the reference corner
    double alongM;           // along the first edge from the reference corner
    double acrossM;          // at right angles to it, into the site
    double fromCornerM;      // straight from the reference corner
    double heightM;
    std::optional<GeoPoint> geo = std::nullopt;
};

// The four poles in the order feed, left, termination, right (round the wire), measured
// from the outline's first corner, the reference corner, along the edge to its second.
std::vector<StakeoutPole> stakeoutPoles(const SiteOutline& outline, const RhombusCorners& poles,
                                        double heightM);

}  // namespace rhombic
