// The geodesics between two places on the WGS84 ellipsoid, by GeographicLib: the short path
// and the long one, their lengths and bearings. Pure.
#pragma once

#include "numbers/numbers.hpp"
#include "path/position.hpp"

namespace rhombic {

// One way round: its length and the bearings, clockwise from true north in [0, 360).
struct PathWay {
    Single distanceKm = 0;
    Single bearingDeg = 0;       // at the start, toward the far end
    Single bearingBackDeg = 0;   // at the far end, back toward the start along the same way
};

struct PathGeodesy {
    PathWay shortPath;
    PathWay longPath;
    bool longPathFound = true;   // false: the ends are so nearly antipodal that no long
                                 // geodesic apart from the short one was found (longPath
                                 // then the short path's opposite: bearings turned by 180)
    // How far the short path's bearing turns when the far end moves 10 km across it (from
    // GeographicLib's reduced length), at most 180: large only near the antipode.
    Single bearingTurnPer10KmDeg = 0;
    // Nearly antipodal ends: more than a quarter of the way round, and 10 km turn the short
    // path's bearing by more than a degree.
    bool bearingUnstable = false;
};

// The geodesics from `from` to `to`. Precondition: the two differ.
PathGeodesy pathGeodesy(GeoPosition from, GeoPosition to);

}  // namespace rhombic
