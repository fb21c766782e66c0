// The local frame through GeographicLib::LocalCartesian: no formula of our own.
#include "site/local_frame.hpp"

#include <GeographicLib/LocalCartesian.hpp>

namespace rhombic {

PlanPoint LocalFrame::toPlan(GeoPoint point) const {
    const GeographicLib::LocalCartesian frame(origin_.latitudeDeg, origin_.longitudeDeg, 0);
    double x = 0;
    double y = 0;
    double z = 0;
    frame.Forward(point.latitudeDeg, point.longitudeDeg, 0, x, y, z);
    return {x, y};
}

GeoPoint LocalFrame::toGeo(PlanPoint point) const {
    const GeographicLib::LocalCartesian frame(origin_.latitudeDeg, origin_.longitudeDeg, 0);
    // The ground under the plane's point lies a little below the plane (12 mm at 400 m):
    // the plane's height is lowered by the height found until it meets the ground. Three
    // rounds take it below a micrometre for any site on a field.
    double latitude = 0;
    double longitude = 0;
    double height = 0;
    double z = 0;
    for (int round = 0; round < 3; ++round) {
        frame.Reverse(point.x, point.y, z, latitude, longitude, height);
        z -= height;
    }
    return {latitude, longitude};
}

}  // namespace rhombic
