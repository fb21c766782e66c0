// The path's lines and record. Lengths and bearings are shown to a tenth, elevations to a
// tenth of a degree; the records carry each stored Single whole.
#include "export/path_output.hpp"

#include <string>
#include <string_view>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

// A stored value to a tenth: 9002.4375f -> "9002.4".
std::string tenths(Single value) { return fixedText(static_cast<double>(value), 1); }

// A bearing to a tenth, 359.96 shown as "0.0".
std::string bearingText(Single bearingDeg) {
    // The comparison is made on the rounded text, because a bearing below 360 can still round up
    // to it: 359.94 stays "359.9", while 359.96 becomes "360.0" and is shown as north.
    const std::string text = tenths(bearingDeg);
    return text == "360.0" ? "0.0" : text;
}

// 51.5, 7 -> "51.5 N 7 E"; -33.9, -70.6 -> "33.9 S 70.6 W".
std::string placeText(const GeoPosition& place) {
    // The sign moves into the letter, so the number is printed without one. Zero is not negative
    // and takes the positive letter, N or E.
    const auto part = [](Single degrees, char positive, char negative) {
        return shortestText(degrees < 0 ? -degrees : degrees) + " " +
               (degrees < 0 ? negative : positive);
    };
    return part(place.latitudeDeg, 'N', 'S') + " " + part(place.longitudeDeg, 'E', 'W');
}

// "Short path:  9002.4 km, bearing 35.1 deg, bearing back 331.2 deg"
std::string wayLine(std::string_view name, const PathWay& way) {
    // The name is printed as it comes, so the caller supplies the colon and the blanks that align
    // the short and the long path.
    return std::string(name) + tenths(way.distanceKm) + " km, bearing " +
           bearingText(way.bearingDeg) + " deg, bearing back " +
           bearingText(way.bearingBackDeg) + " deg";
}

// "    3F2   2.0 to 7.0 deg"; off one height "    3F2   10.2 deg".
std::string f2Line(const HopMode& mode) {
    // Padding to six characters lines the elevations up: "3F2" gains three blanks. The same call
    // would cut a name longer than six.
    std::string name = modeName(mode);
    name.resize(6, ' ');
    // The stored values decide, not their rounded text, so elevations of 7.01 and 7.04 still print
    // as a range, "7.0 to 7.0".
    const std::string high = mode.highElevationDeg == mode.lowElevationDeg
                                 ? ""
                                 : " to " + tenths(mode.highElevationDeg);
    return "    " + name + tenths(mode.lowElevationDeg) + high + " deg";
}

// The E modes, one elevation each, several a line: "    5E 2.5, 6E 4.5, 7E 6.3,".
void addELines(const std::vector<HopMode>& modes, std::vector<std::string>& lines) {
    constexpr std::size_t width = 78;
    std::string line;
    for (const HopMode& mode : modes) {
        if (mode.layer != IonosphereLayer::E) continue;
        const std::string item = modeName(mode) + " " + tenths(mode.lowElevationDeg);
        // The 2 counts the ", " before the item and the 1 the comma that ends a broken line. With
        // 69 characters so far, "5E 2.5" makes 69 + 2 + 6 + 1 = 78 and still fits; with 70 it
        // starts a new line. An empty line takes its first item whatever the length.
        if (!line.empty() && line.size() + 2 + item.size() + 1 > width) {
            lines.push_back(line + ",");
            line.clear();
        }
        line += line.empty() ? "    " + item : ", " + item;
    }
    // Without an E mode nothing is added at all, which pathLines relies on to print "none"
    // instead.
    if (!line.empty()) lines.push_back(line + " deg");
}

// Records take the shortest text of the stored value, not the tenths of the printed lines, so a
// reader of the record loses no digits to the display.
RecordField numberField(std::string_view name, Single value) {
    return {name, RecordField::Kind::Number, shortestText(value)};
}

Record placeRecord(const GeoPosition& place) {
    return {numberField("lat_deg", place.latitudeDeg), numberField("lon_deg", place.longitudeDeg)};
}

Record wayRecord(const PathWay& way) {
    return {numberField("distance_km", way.distanceKm), numberField("bearing_deg", way.bearingDeg),
            numberField("bearing_back_deg", way.bearingBackDeg)};
}

}  // namespace

// The text runs from the two ways round, through any notes on them, to the hop modes of the one
// way the plan chose. Both ways are listed whichever was chosen, and plan.longPath only picks the
// word and goes with the distance in the modes' heading.
std::vector<std::string> pathLines(const PathRequest& request, const PathPlan& plan) {
    const PathGeodesy& geodesy = plan.geodesy;
    std::vector<std::string> lines{
        "From " + placeText(request.from) + " to " + placeText(request.to) +
            " (WGS84 ellipsoid)",
        wayLine("Short path: ", geodesy.shortPath),
        wayLine("Long path:  ", geodesy.longPath)};
    if (geodesy.bearingUnstable) {
        lines.push_back("Note: the ends are nearly antipodal, so the short path's bearing is "
                        "unstable:");
        lines.push_back("  10 km across the path at the far end turn it by up to " +
                        tenths(geodesy.bearingTurnPer10KmDeg) + " deg.");
    }
    if (!geodesy.longPathFound) {
        lines.push_back("Note: no long path apart from the short one was found; the long path "
                        "shown is");
        lines.push_back("  the short path's opposite.");
    }
    const LayerHeights& heights = request.heights;
    // Equal low and high heights mean a single reflecting height, printed once; otherwise the
    // heading shows the range, as in "250 to 350".
    const std::string f2 = heights.f2LowKm == heights.f2HighKm
                               ? shortestText(heights.f2LowKm)
                               : shortestText(heights.f2LowKm) + " to " +
                                     shortestText(heights.f2HighKm);
    lines.push_back("");
    lines.push_back(std::string("Hop modes of the ") + (plan.longPath ? "long" : "short") +
                    " path (" + tenths(plan.groundKm) + " km), elevations from " +
                    shortestText(request.window.lowestDeg) + " to " +
                    shortestText(request.window.highestDeg) + " deg:");
    lines.push_back("  F2 at " + f2 + " km:");
    // The line count after the heading is remembered; if it has not grown once the modes are
    // through, the layer had none. plan.modes mixes both layers, so an empty list is not the only
    // such case.
    std::size_t listed = lines.size();
    for (const HopMode& mode : plan.modes) {
        if (mode.layer == IonosphereLayer::F2) lines.push_back(f2Line(mode));
    }
    if (lines.size() == listed) lines.push_back("    none");
    lines.push_back("  E at " + shortestText(heights.eKm) + " km:");
    // The mark must be taken again after the E heading, or the F2 lines and the heading itself
    // would count as E modes.
    listed = lines.size();
    addELines(plan.modes, lines);
    if (lines.size() == listed) lines.push_back("    none");
    lines.push_back("");
    lines.push_back("Geometry only: each hop reflected as by a mirror at the layer's height, "
                    "over a");
    lines.push_back("spherical Earth of radius " + std::to_string(earthRadiusKm) +
                    " km. Which mode carries the signal at a given hour");
    lines.push_back("depends on the ionosphere, which this tool does not predict.");
    return lines;
}

// Unlike the printed lines, the record has the same fields for every plan: both flags are written
// whether true or false, and the bearing turn is given even when the bearing is stable. Bearings
// are the stored values, without the wrap of "360.0" to "0.0".
Record pathRecord(const PathRequest& request, const PathPlan& plan) {
    const PathGeodesy& geodesy = plan.geodesy;
    return {
        recordGroup("from", placeRecord(request.from)),
        recordGroup("to", placeRecord(request.to)),
        recordGroup("short_path", wayRecord(geodesy.shortPath)),
        recordGroup("long_path", wayRecord(geodesy.longPath)),
        {"long_path_found", RecordField::Kind::Flag, geodesy.longPathFound ? "true" : "false"},
        numberField("bearing_turn_per_10km_deg", geodesy.bearingTurnPer10KmDeg),
        {"bearing_unstable", RecordField::Kind::Flag, geodesy.bearingUnstable ? "true" : "false"},
        {"way", RecordField::Kind::Word, plan.longPath ? "long" : "short"},
        numberField("ground_km", plan.groundKm),
        numberField("aim_bearing_deg", plan.bearingDeg),
        numberField("e_km", request.heights.eKm),
        numberField("f2_low_km", request.heights.f2LowKm),
        numberField("f2_high_km", request.heights.f2HighKm),
        numberField("lowest_elevation_deg", request.window.lowestDeg),
        numberField("highest_elevation_deg", request.window.highestDeg),
    };
}

// A null mode gives a record with the same field names in the same order, each made by noNumber,
// so rows with and without a mode line up. The names come from a call with a default HopMode,
// which keeps the field list in one place; that call's pointer is not null, so the recursion ends
// after one step.
Record hopModeRecord(const HopMode* mode) {
    if (mode == nullptr) {
        Record empty;
        for (const RecordField& field : hopModeRecord(&static_cast<const HopMode&>(HopMode{}))) {
            empty.push_back(noNumber(field.name));
        }
        return empty;
    }
    return {{"mode", RecordField::Kind::Word, modeName(*mode)},
            {"layer", RecordField::Kind::Word, std::string(layerName(mode->layer))},
            {"hops", RecordField::Kind::Number, std::to_string(mode->hops)},
            numberField("low_elevation_deg", mode->lowElevationDeg),
            numberField("high_elevation_deg", mode->highElevationDeg)};
}

}  // namespace rhombic
