// The poles to stake out, written for a tape (CSV) and for a GPS or a map: GPX 1.1
// waypoints, KML 2.2 placemarks with the wire and the site's outline, GeoJSON. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/rhombus_geometry.hpp"
#include "export/records.hpp"
#include "site/geo_point.hpp"
#include "site/stakeout_points.hpp"

namespace rhombic {

enum class StakeoutFormat { Csv, Gpx, Kml, GeoJson };

// "csv", "gpx", "kml", "geojson" (also "json"); none for another name.
std::optional<StakeoutFormat> stakeoutFormatNamed(std::string_view name);

// The format of a file's extension, in either case: "poles.GPX" -> Gpx; none when it has
// none of them.
std::optional<StakeoutFormat> stakeoutFormatOf(std::string_view path);

// Whether `format` needs each pole's place on the map: all but CSV.
bool needsGeo(StakeoutFormat format);

struct Stakeout {
    std::string title;                 // the document's name: "Rhombic antenna, 14.2 MHz"
    std::vector<StakeoutPole> poles;   // as stakeoutPoles gives them
    std::vector<GeoPoint> outline;     // the site's corners on the map; empty when not known
};

// The text of `stakeout` in `format`. CSV: a head row and a row a pole (pole, x_m, y_m,
// along_m, across_m, from_corner_m, height_m, latitude_deg, longitude_deg, the last two
// empty off the map). Degrees with 9 decimals (a tenth of a millimetre), metres with 3.
// Precondition: for every format but CSV each pole has its geo.
std::string stakeoutText(const Stakeout& stakeout, StakeoutFormat format);

// The placement for the design's record: axis_bearing_deg, turn_deg (from the bearing
// asked), margin_m, centre_x_m, centre_y_m, and poles: a group for each pole (x_m, y_m,
// along_m, across_m, from_corner_m, height_m, and latitude_deg, longitude_deg on the map).
Record placementRecord(double axisBearingDeg, double turnDeg, double marginM,
                       PlanPoint centre, const std::vector<StakeoutPole>& poles);

// The placement record in words, after the design's lines: an empty line, the axis and the
// margin, the centre, and a line for each pole with its fields:
// "feed: x_m 112.251 y_m 88.388 along_m 141.873 ...".
std::string placementText(const Record& placement);

}  // namespace rhombic
