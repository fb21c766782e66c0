// The stake-out writers. Numbers by fixedText, so no locale reaches them.
#include "export/stakeout.hpp"

#include <cctype>
#include <string_view>
#include <utility>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

// `value` in fixed form with `decimals` decimals, no "-0.000".
std::string fixed(double value, int decimals) {
    // Negative zero compares equal to 0, so this assignment turns it into plain zero before the
    // text is made.
    if (value == 0) value = 0;
    return fixedText(value, decimals);
}

std::string degrees(double value) { return fixed(value, 9); }
std::string metres(double value) { return fixed(value, 3); }

// The pole's measures in words, for a waypoint's description: "141.873 m along the first
// edge, 16.873 m across it, ...".
std::string poleWords(const StakeoutPole& pole) {
    return metres(pole.alongM) + " m along the first edge, " + metres(pole.acrossM) +
           " m across it, " + metres(pole.fromCornerM) + " m from the reference corner; " +
           "pole " + metres(pole.heightM) + " m high";
}

// "lon,lat,0" for KML.
std::string kmlPoint(GeoPoint point) {
    // KML puts longitude before latitude, the reverse of the CSV columns; the closing 0 is the
    // altitude.
    return degrees(point.longitudeDeg) + "," + degrees(point.latitudeDeg) + ",0";
}

// "[lon,lat]" for GeoJSON.
std::string jsonPoint(GeoPoint point) {
    return "[" + degrees(point.longitudeDeg) + "," + degrees(point.latitudeDeg) + "]";
}

// The wire round the poles and back to the feed.
std::vector<GeoPoint> wireRound(const std::vector<StakeoutPole>& poles) {
    // Needs at least one pole, and a geo on each, since both are dereferenced unchecked. The first
    // pole is repeated at the end to close the loop, so four poles give five points.
    std::vector<GeoPoint> round;
    for (const StakeoutPole& pole : poles) round.push_back(*pole.geo);
    round.push_back(*poles.front().geo);
    return round;
}

// The one writer that accepts poles without a geo, which is why needsGeo leaves CSV out.
std::string csvText(const Stakeout& stakeout) {
    std::string text =
        "pole,x_m,y_m,along_m,across_m,from_corner_m,height_m,latitude_deg,longitude_deg\n";
    for (const StakeoutPole& pole : stakeout.poles) {
        text += std::string(pole.name) + "," + metres(pole.siteM.x) + "," +
                metres(pole.siteM.y) + "," + metres(pole.alongM) + "," + metres(pole.acrossM) +
                "," + metres(pole.fromCornerM) + "," + metres(pole.heightM) + ",";
        // Off the map the row keeps its nine columns: the comma after the height is already
        // written, and this one parts two empty fields.
        if (pole.geo) text += degrees(pole.geo->latitudeDeg) + "," + degrees(pole.geo->longitudeDeg);
        else text += ",";
        text += "\n";
    }
    return text;
}

// Dereferences each pole's geo unchecked, so the caller must have placed the poles on the map.
// Latitude and longitude are named attributes here, so the order used by the KML and GeoJSON
// points plays no part.
std::string gpxText(const Stakeout& stakeout) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"rhombic-calc\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "  <metadata><name>" + stakeout.title + "</name></metadata>\n";
    for (const StakeoutPole& pole : stakeout.poles) {
        text += "  <wpt lat=\"" + degrees(pole.geo->latitudeDeg) + "\" lon=\"" +
                degrees(pole.geo->longitudeDeg) + "\">\n    <name>" + std::string(pole.name) +
                "</name>\n    <desc>" + poleWords(pole) + "</desc>\n    <sym>Flag</sym>\n  </wpt>\n";
    }
    return text + "</gpx>\n";
}

// Writes one placemark for each pole, then the wire as a line, then the site as a polygon when its
// outline is known. Each pole needs its geo, and there must be at least one pole for the wire to
// start from.
std::string kmlText(const Stakeout& stakeout) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n  <Document>\n    <name>" +
        stakeout.title + "</name>\n";
    for (const StakeoutPole& pole : stakeout.poles) {
        text += "    <Placemark>\n      <name>" + std::string(pole.name) +
                "</name>\n      <description>" + poleWords(pole) +
                "</description>\n      <Point><coordinates>" + kmlPoint(*pole.geo) +
                "</coordinates></Point>\n    </Placemark>\n";
    }
    const auto lineString = [](const std::vector<GeoPoint>& points) {
        std::string coordinates;
        for (const GeoPoint point : points) {
            // The blank goes in only once something has been written, so it separates the points
            // without leading or trailing.
            coordinates += (coordinates.empty() ? "" : " ") + kmlPoint(point);
        }
        return coordinates;
    };
    text += "    <Placemark>\n      <name>wire</name>\n      <LineString><coordinates>" +
            lineString(wireRound(stakeout.poles)) +
            "</coordinates></LineString>\n    </Placemark>\n";
    // An unknown outline is empty, and front() below may not be called on an empty vector; the
    // site is then left out of the document.
    if (!stakeout.outline.empty()) {
        // A LinearRing must end on the point it starts from, while the outline lists each corner
        // once. The copy takes the repeated corner and leaves the caller's stakeout as it was:
        // four corners become five points.
        std::vector<GeoPoint> closed = stakeout.outline;
        closed.push_back(closed.front());
        text += "    <Placemark>\n      <name>site</name>\n      <Polygon><outerBoundaryIs>"
                "<LinearRing><coordinates>" + lineString(closed) +
                "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n    </Placemark>\n";
    }
    return text + "  </Document>\n</kml>\n";
}

// JSON allows no comma after the last feature. Each pole can end in one because the wire always
// follows; the wire ends without, and the optional site brings its own in front. A new feature has
// to fit this order.
std::string geoJsonText(const Stakeout& stakeout) {
    std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
    for (const StakeoutPole& pole : stakeout.poles) {
        text += "\n{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":" +
                jsonPoint(*pole.geo) + "},\"properties\":{\"name\":\"" +
                std::string(pole.name) + "\",\"x_m\":" + metres(pole.siteM.x) +
                ",\"y_m\":" + metres(pole.siteM.y) + ",\"along_m\":" + metres(pole.alongM) +
                ",\"across_m\":" + metres(pole.acrossM) + ",\"from_corner_m\":" +
                metres(pole.fromCornerM) + ",\"height_m\":" + metres(pole.heightM) + "}},";
    }
    std::string wire;
    for (const GeoPoint point : wireRound(stakeout.poles)) {
        wire += (wire.empty() ? "" : ",") + jsonPoint(point);
    }
    text += "\n{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[" +
            wire + "]},\"properties\":{\"name\":\"wire\"}}";
    if (!stakeout.outline.empty()) {
        std::string ring;
        // Each corner is followed by a comma, and the first corner, added once more below, both
        // closes the ring and ends the list without one.
        for (const GeoPoint point : stakeout.outline) ring += jsonPoint(point) + ",";
        ring += jsonPoint(stakeout.outline.front());
        text += ",\n{\"type\":\"Feature\",\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[" +
                ring + "]]},\"properties\":{\"name\":\"site\"}}";
    }
    return text + "\n]}\n";
}

}  // namespace

// Stores each figure as text already rounded for output: three decimals for the angles and metres,
// nine for latitude and longitude. placementText prints these same texts, so the record and the
// words cannot differ in rounding.
Record placementRecord(double axisBearingDeg, double turnDeg, double marginM,
                       PlanPoint centre, const std::vector<StakeoutPole>& poles) {
    const auto figure = [](std::string_view name, std::string text) {
        return RecordField{name, RecordField::Kind::Number, std::move(text)};
    };
    Record record{figure("axis_bearing_deg", fixed(axisBearingDeg, 3)),
                  figure("turn_deg", fixed(turnDeg, 3)), figure("margin_m", metres(marginM)),
                  figure("centre_x_m", metres(centre.x)), figure("centre_y_m", metres(centre.y))};
    Record measured;
    for (const StakeoutPole& pole : poles) {
        Record fields{figure("x_m", metres(pole.siteM.x)), figure("y_m", metres(pole.siteM.y)),
                      figure("along_m", metres(pole.alongM)),
                      figure("across_m", metres(pole.acrossM)),
                      figure("from_corner_m", metres(pole.fromCornerM)),
                      figure("height_m", metres(pole.heightM))};
        // A pole off the map gets no coordinate fields at all, rather than empty ones: six fields
        // instead of eight.
        if (pole.geo) {
            fields.push_back(figure("latitude_deg", degrees(pole.geo->latitudeDeg)));
            fields.push_back(figure("longitude_deg", degrees(pole.geo->longitudeDeg)));
        }
        measured.push_back(recordGroup(pole.name, std::move(fields)));
    }
    // The group of poles must stay the last field, because placementText finds it with back() and
    // not by its name.
    record.push_back(recordGroup("poles", std::move(measured)));
    return record;
}

// The text after the design's lines: where the rhombus sits and each pole from the corner.
std::string placementText(const Record& placement) {
    std::string text = "\n";
    // Searches the top level only, not inside the groups. A name that is not there gives an empty
    // text, so a renamed field would leave a gap in the sentence without any failure.
    const auto value = [&](std::string_view name) {
        for (const RecordField& field : placement) {
            if (field.name == name) return field.text;
        }
        return std::string();
    };
    text += "Axis at bearing " + value("axis_bearing_deg") + " degrees (turned " +
            value("turn_deg") + "), margin " + value("margin_m") + " m.\n";
    text += "Centre at x " + value("centre_x_m") + " m, y " + value("centre_y_m") +
            " m from the reference corner.\n";
    // Relies on placementRecord having put the poles last; an empty record has no back() to read.
    for (const RecordField& pole : placement.back().parts) {
        std::string line = std::string(pole.name) + ":";
        // Prints whatever fields the group holds, in their order, so the coordinates show up only
        // for poles that have them.
        for (const RecordField& part : pole.parts) line += " " + std::string(part.name) + " " + part.text;
        text += line + "\n";
    }
    return text;
}

// Matches lower case exactly: "GPX" gives none here. stakeoutFormatOf lowers the extension before
// it asks.
std::optional<StakeoutFormat> stakeoutFormatNamed(std::string_view name) {
    if (name == "csv") return StakeoutFormat::Csv;
    if (name == "gpx") return StakeoutFormat::Gpx;
    if (name == "kml") return StakeoutFormat::Kml;
    if (name == "geojson" || name == "json") return StakeoutFormat::GeoJson;
    return std::nullopt;
}

std::optional<StakeoutFormat> stakeoutFormatOf(std::string_view path) {
    // The last dot counts, so "poles.v2.KML" is read as "kml". A name that ends in its dot gives
    // an empty extension, and a dot in a folder's name gives one such as "b/poles"; both match no
    // format.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension;
    for (const char c : path.substr(dot + 1)) {
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold for bytes past ASCII; hence the cast through unsigned char.
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return stakeoutFormatNamed(extension);
}

// To be asked before stakeoutText, since the writers of these formats dereference each geo without
// a check.
bool needsGeo(StakeoutFormat format) { return format != StakeoutFormat::Csv; }

std::string stakeoutText(const Stakeout& stakeout, StakeoutFormat format) {
    switch (format) {
    case StakeoutFormat::Csv: return csvText(stakeout);
    case StakeoutFormat::Gpx: return gpxText(stakeout);
    case StakeoutFormat::Kml: return kmlText(stakeout);
    case StakeoutFormat::GeoJson: return geoJsonText(stakeout);
    }
    // Reached only by a value that is none of the enumerators; the text is then empty.
    return {};
}

}  // namespace rhombic
