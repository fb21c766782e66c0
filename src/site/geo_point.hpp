// A point on the map, in degrees of latitude and longitude (WGS84).
#pragma once

namespace rhombic {

struct GeoPoint {
    double latitudeDeg;
    double longitudeDeg;
};

}  // namespace rhombic
