// A radio path from one place to another: the way round it takes, the bearing to aim at, and
// the elevations of its hop modes, as plain values for whoever aims or sizes an antenna.
// Pure.
#pragma once

#include <vector>

#include "numbers/numbers.hpp"
#include "path/geodesy.hpp"
#include "path/hop_modes.hpp"
#include "path/position.hpp"

namespace rhombic {

struct PathRequest {
    GeoPosition from;
    GeoPosition to;
    bool longPath = false;   // the modes and the aim of the long way round
    LayerHeights heights;
    ElevationWindow window;
};

struct PathPlan {
    PathGeodesy geodesy;
    bool longPath = false;
    Single groundKm = 0;          // the length of the way taken
    Single bearingDeg = 0;        // the bearing at `from` of the way taken
    std::vector<HopMode> modes;   // over groundKm, lowest elevation first
};

// The plan of `request`. Precondition: the two places differ.
PathPlan planPath(const PathRequest& request);

}  // namespace rhombic
