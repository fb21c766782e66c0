// A place on the Earth as a user writes it: a Maidenhead locator, decimal degrees, or degrees,
// minutes and seconds. Pure.
#pragma once

#include <string_view>

#include "numbers/numbers.hpp"

namespace rhombic {

// Degrees on the WGS84 ellipsoid: north and east positive.
struct GeoPosition {
    Single latitudeDeg = 0;    // -90 to 90
    Single longitudeDeg = 0;   // -180 to 180
    bool operator==(const GeoPosition&) const = default;
};

enum class PositionProblem {
    None,
    Malformed,        // none of the accepted forms
    LatitudeRange,    // beyond 90 degrees north or south
    LongitudeRange,   // beyond 180 degrees east or west
    MinutesRange,     // minutes or seconds of 60 or more
};

struct PositionRead {
    GeoPosition position;   // when problem is None
    PositionProblem problem = PositionProblem::None;
};

// The accepted forms, as a message shows them after its reason.
inline constexpr std::string_view positionForms =
    "a position is a locator of 4, 6, 8 or 10 characters (JO31, JO31le, JO31le12), "
    "latitude,longitude in degrees (51.5,-0.12) or degrees, minutes and seconds with "
    "N/S and E/W (51 30 N 0 7 12 W, with or without the marks of degrees, minutes and "
    "seconds)";

// `text` read in one of the forms:
// - a locator: two letters A-R, two digits, then up to three more pairs (letters A-X, digits,
//   letters A-X), either case; the centre of its smallest square;
// - "[+-]deg,[+-]deg": latitude and longitude as decimals, blanks allowed around the comma;
// - latitude then longitude, each "D[° ]M[' ]S[\" ]H" with minutes and seconds optional, the
//   last number given may have a fraction, H one of N S (then E W), either case, a comma or
//   blanks between the two.
// The values are evaluated in Extended and stored as Singles.
PositionRead readPosition(std::string_view text);

}  // namespace rhombic
