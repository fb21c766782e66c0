// The site's sources read: GeoJSON through nlohmann::json, CSV by from_chars (neither
// depends on the locale), the rectangle by the site's own bearings.
#include "site/site_source.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "site/placement.hpp"

namespace rhombic {
namespace {

using Json = nlohmann::json;

// The whole of `text` as a decimal number, as std::from_chars reads one (no blank or plus
// sign before it, no hexadecimal), into `value`; false for anything else or out of range.
// Through strtod, which every build's library has for doubles, in the C locale the
// program keeps.
bool numberOf(std::string_view text, double& value) {
    // strtod skips leading blanks and takes a plus sign, so both are refused before it sees the
    // text.
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t') {
        return false;
    }
    // strtod would read "0x10" as 16.
    if (text.find_first_of("xX") != std::string_view::npos) return false;   // hexadecimal?
    // A string_view need not end in a NUL, which strtod relies on to stop, so it gets a copy that
    // does.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it; an ERANGE left by an earlier call
    // would refuse a good number.
    errno = 0;
    const double read = std::strtod(copy.c_str(), &end);
    // The end pointer must reach the end of the copy: "12m" stops at the m and is refused. `value`
    // is written only after this test, so a failure leaves it as it was.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    value = read;
    return true;
}

SiteRead fault(std::string text) { return {std::nullopt, std::move(text)}; }

// The Polygon of the document: itself, a Feature's geometry, or a FeatureCollection's one
// Feature's; null when there is none.
const Json* polygonOf(const Json& document, std::string& problem) {
    // The key is tested before it is read, because operator[] on a const Json must not be given a
    // key that is absent.
    if (!document.is_object() || !document.contains("type")) {
        problem = "is not a GeoJSON object";
        return nullptr;
    }
    const Json& type = document["type"];
    if (type == "Polygon") return &document;
    if (type == "Feature" && document.contains("geometry")) {
        // The geometry goes through the same tests, so a Feature whose geometry is null ends as
        // "is not a GeoJSON object".
        return polygonOf(document["geometry"], problem);
    }
    if (type == "FeatureCollection" && document.contains("features") &&
        document["features"].is_array()) {
        if (document["features"].size() != 1) {
            problem = "holds " + std::to_string(document["features"].size()) +
                      " features, not the one polygon";
            return nullptr;
        }
        return polygonOf(document["features"][0], problem);
    }
    // The type may be a number or null, and get<std::string> throws on those, hence the "?".
    problem = "is no Polygon (a " + (type.is_string() ? type.get<std::string>() : "?") + ")";
    return nullptr;
}

}  // namespace

SiteRead readGeoJsonSite(std::string_view text) {
    // The false turns off exceptions: bad text gives a discarded value, tested next.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return fault("is not JSON");
    std::string problem;
    // This points into `document` and is good only while that lives.
    const Json* polygon = polygonOf(document, problem);
    if (polygon == nullptr) return fault(problem);
    if (!polygon->contains("coordinates") || !(*polygon)["coordinates"].is_array() ||
        (*polygon)["coordinates"].empty()) {
        return fault("the polygon has no coordinates");
    }
    const Json& rings = (*polygon)["coordinates"];
    if (rings.size() > 1) return fault("the polygon has holes: the site takes one ring");
    std::vector<GeoPoint> points;
    for (const Json& position : rings[0]) {
        if (!position.is_array() || position.size() < 2 || !position[0].is_number() ||
            !position[1].is_number()) {
            return fault("a position is not [longitude, latitude]");
        }
        // GeoJSON puts longitude first while GeoPoint takes latitude first, so the pair is swapped
        // when stored below.
        const double longitude = position[0].get<double>();
        const double latitude = position[1].get<double>();
        if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) {
            return fault("a position lies off the globe");
        }
        points.push_back({latitude, longitude});
    }
    if (points.empty()) return fault("the ring is empty");
    const GeoPoint first = points.front();
    const GeoPoint last = points.back();
    // The comparison is exact, with no tolerance. A single position equals itself, so the size is
    // tested too.
    if (points.size() < 2 || first.latitudeDeg != last.latitudeDeg ||
        first.longitudeDeg != last.longitudeDeg) {
        return fault("the ring is not closed: its last position must repeat its first");
    }
    // The closing repeat goes, as SiteSource keeps its corners open: five positions give four
    // corners.
    points.pop_back();
    const LocalFrame frame(first);
    SiteSource site{{}, first};
    for (const GeoPoint point : points) site.corners.push_back(frame.toPlan(point));
    return {site, {}};
}

SiteRead readCsvSite(std::string_view text) {
    SiteSource site;
    // Blank and '#' lines count too, so a fault names the line as an editor shows it.
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline `end` is npos: the line is then all the rest, and emptying
        // `text` ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t comma = line.find(',');
        PlanPoint corner{0, 0};
        bool read = comma != std::string_view::npos;
        if (read) {
            std::string_view xText = line.substr(0, comma);
            std::string_view yText = line.substr(comma + 1);
            while (!xText.empty() && xText.back() == ' ') xText.remove_suffix(1);
            while (!yText.empty() && yText.front() == ' ') yText.remove_prefix(1);
            // With a second comma, as in "1,2,3", yText is "2,3", which numberOf refuses.
            read = numberOf(xText, corner.x) && numberOf(yText, corner.y);
        }
        if (!read) {
            // Until a corner has been read, any number of unreadable lines is passed over; after
            // that one is a fault.
            if (site.corners.empty()) continue;   // the heads
            return fault("line " + std::to_string(lineNumber) + " is not two numbers x,y");
        }
        site.corners.push_back(corner);
    }
    // A lone corner would match itself and be dropped, hence the size test.
    if (site.corners.size() > 1 && site.corners.front().x == site.corners.back().x &&
        site.corners.front().y == site.corners.back().y) {
        site.corners.pop_back();
    }
    return {site, {}};
}

SiteSource rectangleSite(double widthM, double lengthM, double lengthBearingDeg) {
    const PlanPoint along = bearingDirection(lengthBearingDeg);
    // A quarter turn clockwise: north (0, 1) gives east (1, 0).
    const PlanPoint right{along.y, -along.x};
    const PlanPoint end{along.x * lengthM, along.y * lengthM};
    const PlanPoint side{right.x * widthM, right.y * widthM};
    // For a width of 10, a length of 20 and a bearing due north the corners are (0, 0), (0, 20),
    // (10, 20), (10, 0), which is clockwise. There is no origin, as nothing here ties the site to
    // the map.
    return {{{0, 0}, end, {end.x + side.x, end.y + side.y}, side}, std::nullopt};
}

}  // namespace rhombic
