// Where the outline comes from: a GeoJSON polygon in longitude and latitude, a CSV of
// corners in metres, or the plain site's rectangle laid at a bearing. Pure but for the
// local frame of a GeoJSON site.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/rhombus_geometry.hpp"
#include "site/local_frame.hpp"

namespace rhombic {

// The corners in site metres from the reference corner (x east, y north), not closed, and
// the reference corner on the map when the site was given on it.
struct SiteSource {
    std::vector<PlanPoint> corners;
    std::optional<GeoPoint> origin;
};

// A site read, or what is wrong with the text: "the ring is not closed".
struct SiteRead {
    std::optional<SiteSource> site;
    std::string fault;
};

// A GeoJSON Polygon (alone, as a Feature's geometry, or as the one Feature of a
// FeatureCollection): its outer ring, closed by repeating its first point, in [longitude,
// latitude]; the first point is the reference corner and the origin. A ring with holes, an
// open ring, and anything but numbers in the coordinates are faults. The corners are not
// checked as an outline (outlineFault does that).
SiteRead readGeoJsonSite(std::string_view text);

// Lines "x,y" in metres, the reference corner at (0, 0); blank lines, lines starting with
// '#' and a first line that is not two numbers (the heads) are passed over. A last corner
// equal to the first is the close and dropped.
SiteRead readCsvSite(std::string_view text);

// The plain site's rectangle: the reference corner at (0, 0), the length from it toward
// `lengthBearingDeg`, the width to the right of the length. Corners round from the
// reference corner along the length.
SiteSource rectangleSite(double widthM, double lengthM, double lengthBearingDeg);

}  // namespace rhombic
