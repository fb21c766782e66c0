// Latitude and longitude to site metres and back, by GeographicLib's local tangent plane
// at the reference corner (on the WGS84 ellipsoid, at height 0).
#pragma once

#include "design/rhombus_geometry.hpp"
#include "site/geo_point.hpp"

namespace rhombic {

// The plane touching the ellipsoid at `origin`: x east, y north, in metres.
class LocalFrame {
public:
    explicit LocalFrame(GeoPoint origin) : origin_(origin) {}

    GeoPoint origin() const { return origin_; }

    // `point` in metres from the origin, on the ground (height 0).
    PlanPoint toPlan(GeoPoint point) const;

    // The point of the ground under `point` of the plane.
    GeoPoint toGeo(PlanPoint point) const;

private:
    GeoPoint origin_;
};

}  // namespace rhombic
