// The short path is GeographicLib's inverse problem. The long path is the geodesic that leaves
// opposite to it and reaches the far end the other way round: found by Newton's method on
// GeographicLib's direct problem, the bearing corrected by the miss across the line over the
// reduced length, the length by the miss along it. GeographicLib works in double; its results
// go into Extended for every step of ours and are stored as Singles.
#include "path/geodesy.hpp"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include "extended/extended.hpp"
#include "extended/extended_atan.hpp"
#include "extended/extended_trig.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {
namespace {

using GeographicLib::Geodesic;
using GeographicLib::GeodesicLine;

constexpr int longPathSteps = 30;
constexpr double longPathMissM = 1e-3;   // the far end reached: within a millimetre

Extended radians(Extended degrees) { return degrees * extendedPi / 180; }
Extended degreesOf(Extended radians) { return radians * 180 / extendedPi; }

// GeographicLib's azimuth, in (-180, 180], as a bearing in [0, 360).
Single bearing(Extended azimuthDeg, CheckSite site) {
    const Single stored = storeSingle(azimuthDeg < 0 ? azimuthDeg + 360 : azimuthDeg, site);
    // a tiny negative azimuth rounds up to 360; -0 is north as well
    return stored == 360 || stored == 0 ? 0.0f : stored;
}

// The reverse of an azimuth: 10 -> -170, -10 -> 170.
Extended reversed(Extended azimuthDeg) { return azimuthDeg > 0 ? azimuthDeg - 180 : azimuthDeg + 180; }

struct Ends {
    double latitude1, longitude1, latitude2, longitude2;
};

struct LongGeodesic {
    double distanceM = 0;
    double startAzimuth = 0;
    double endAzimuth = 0;
    bool found = false;
};

// The geodesic from the first end with a start azimuth near `azimuth` and a length near
// `distanceM` that reaches the second end.
LongGeodesic longGeodesic(const Geodesic& earth, const Ends& ends, double azimuth,
                          double distanceM) {
    for (int step = 0; step < longPathSteps; ++step) {
        const GeodesicLine line = earth.Line(ends.latitude1, ends.longitude1, azimuth,
                                             GeodesicLine::ALL);
        double latitude = 0, longitude = 0, heading = 0, reducedM = 0;
        line.Position(distanceM, latitude, longitude, heading, reducedM);
        double missM = 0, toEnd = 0, atEnd = 0;
        earth.Inverse(latitude, longitude, ends.latitude2, ends.longitude2, missM, toEnd, atEnd);
        if (missM < longPathMissM) return {distanceM, azimuth, heading, true};
        if (reducedM == 0) break;   // at a conjugate point: the bearing does not steer
        const Extended miss = Extended::fromDouble(missM);
        const Extended turn = radians(Extended::fromDouble(toEnd) - Extended::fromDouble(heading));
        distanceM = (Extended::fromDouble(distanceM) + miss * cos(turn)).toDouble();
        const Extended steer = degreesOf((miss * sin(turn)) / Extended::fromDouble(reducedM));
        azimuth = (Extended::fromDouble(azimuth) + steer).toDouble();
    }
    return {};
}

Single kilometres(double metres, CheckSite site) {
    return storeSingle(Extended::fromDouble(metres) / 1000, site);
}

}  // namespace

PathGeodesy pathGeodesy(GeoPosition from, GeoPosition to) {
    const Geodesic& earth = Geodesic::WGS84();
    const Ends ends{widen(from.latitudeDeg).toDouble(), widen(from.longitudeDeg).toDouble(),
                    widen(to.latitudeDeg).toDouble(), widen(to.longitudeDeg).toDouble()};
    double distanceM = 0, startAzimuth = 0, endAzimuth = 0, reducedM = 0;
    const double arcDeg = earth.Inverse(ends.latitude1, ends.longitude1, ends.latitude2,
                                        ends.longitude2, distanceM, startAzimuth, endAzimuth,
                                        reducedM);
    PathGeodesy geodesy;
    geodesy.shortPath = {
        kilometres(distanceM, CheckSite::PathDistance),
        bearing(Extended::fromDouble(startAzimuth), CheckSite::PathBearing),
        bearing(reversed(Extended::fromDouble(endAzimuth)), CheckSite::PathBearingBack)};

    // the long way starts opposite; its first guess of length: the rest of one turn of the
    // line on GeographicLib's auxiliary sphere
    const Extended longStart = reversed(Extended::fromDouble(startAzimuth));
    const GeodesicLine opposite = earth.Line(ends.latitude1, ends.longitude1,
                                             longStart.toDouble(), GeodesicLine::ALL);
    double guessM = 0, latitude = 0, longitude = 0, heading = 0;
    opposite.ArcPosition((360 - Extended::fromDouble(arcDeg)).toDouble(), latitude, longitude,
                         heading, guessM);
    LongGeodesic found = longGeodesic(earth, ends, longStart.toDouble(), guessM);
    geodesy.longPathFound = found.found;
    if (!found.found) {   // the short path's opposite, then
        found = {guessM, longStart.toDouble(),
                 reversed(Extended::fromDouble(endAzimuth)).toDouble(), false};
    }
    geodesy.longPath = {
        kilometres(found.distanceM, CheckSite::LongPathDistance),
        bearing(Extended::fromDouble(found.startAzimuth), CheckSite::LongPathBearing),
        bearing(reversed(Extended::fromDouble(found.endAzimuth)), CheckSite::LongPathBearingBack)};

    // 10 km across the path at the far end turn the start's bearing by 10 km / m12 radians
    const Extended reduced = abs(Extended::fromDouble(reducedM));
    const Extended turn = reduced > 0 ? degreesOf(Extended(10000) / reduced) : Extended(180);
    geodesy.bearingTurnPer10KmDeg =
        storeSingle(turn > 180 ? Extended(180) : turn, CheckSite::BearingTurn);
    geodesy.bearingUnstable = arcDeg > 90 && geodesy.bearingTurnPer10KmDeg > 1;
    return geodesy;
}

}  // namespace rhombic
