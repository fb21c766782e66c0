// A radio path written out: its lines of text, and its record for JSON and CSV. Pure.
#pragma once

#include <string>
#include <vector>

#include "export/records.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

// The places, both ways round (length and bearings, to a tenth), a note where the short
// path's bearing is unstable, the modes of the way taken with their elevations, and the
// note that this is geometry only.
std::vector<std::string> pathLines(const PathRequest& request, const PathPlan& plan);

// from and to (lat_deg, lon_deg), short_path and long_path (distance_km, bearing_deg,
// bearing_back_deg), long_path_found, bearing_turn_per_10km_deg, bearing_unstable, way
// ("short" or "long"), ground_km, aim_bearing_deg, e_km, f2_low_km, f2_high_km,
// lowest_elevation_deg, highest_elevation_deg.
Record pathRecord(const PathRequest& request, const PathPlan& plan);

// mode ("3F2"), layer, hops, low_elevation_deg, high_elevation_deg; a mode's fields, none
// each for `mode` absent.
Record hopModeRecord(const HopMode* mode);

}  // namespace rhombic
