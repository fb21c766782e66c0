// The gains at the path's modes: the plan from src/path, the elevations handed to the model
// with the others, and the rows that come back after the request's own.
#include "calc/commands/model/path_gains.hpp"

#include <cmath>
#include <cstddef>

#include "export/path_output.hpp"
#include "export/real_text.hpp"

namespace rhombic {
namespace {

// The axis gains at a mode's two ends, when the figures have them.
struct ModeGains {
    double lowDbi = 0;
    double highDbi = 0;
    // Zero is a valid gain in dBi, so a missing gain needs this flag instead of a special value.
    bool found = false;
};

// Finds a mode's rows by position: they follow the request's own elevations, two to a mode, as
// pathModeElevations lists them. With 3 elevations asked, mode 1 starts at 3 + 2 * 1 = 5 and uses
// rows 5 and 6.
ModeGains modeGains(const ModelRequest& request, const ModelFigures* figures, std::size_t mode) {
    const std::size_t at = request.elevationsDeg.size() + 2 * mode;
    // Both rows must be there, hence the test on `at + 1`; in the example at least 7 rows are
    // needed. One end alone counts as not found.
    if (figures == nullptr || at + 1 >= figures->atElevations.size()) return {};
    return {figures->atElevations[at].axisDbi, figures->atElevations[at + 1].axisDbi, true};
}

// A gain that is infinite or not a number is recorded like a missing one, through noNumber.
RecordField gainField(std::string_view name, const ModeGains& gains, double value) {
    if (!gains.found || !std::isfinite(value)) return noNumber(name);
    return {name, RecordField::Kind::Number, generalText(value, 6)};
}

}  // namespace

std::optional<PathPlan> modelPath(const ModelSubject& request) {
    if (!request.path) return std::nullopt;
    return planPath(*request.path);
}

// Each mode adds two elevations even when they are equal; dropping the duplicate would break the
// positions that modeGains works out. The request must have a path.
std::vector<double> pathModeElevations(const ModelRequest& request, const PathPlan& plan) {
    std::vector<double> elevations;
    for (const HopMode& mode : plan.modes) {
        const HopMode clipped = clippedToWindow(mode, request.path->window);
        elevations.push_back(static_cast<double>(clipped.lowElevationDeg));
        elevations.push_back(static_cast<double>(clipped.highElevationDeg));
    }
    return elevations;
}

std::vector<std::string> pathGainLines(const ModelRequest& request, const PathPlan& plan,
                                       const ModelFigures& figures) {
    const PathWay& way = plan.longPath ? plan.geodesy.longPath : plan.geodesy.shortPath;
    std::vector<std::string> lines{
        std::string("The ") + (plan.longPath ? "long" : "short") + " path, " +
            fixedText(static_cast<double>(way.distanceKm), 1) + " km at bearing " +
            fixedText(static_cast<double>(way.bearingDeg), 1) + " deg, the axis along it;",
        "on the axis at each mode's elevations (geometry only, see rhombic-calc path):"};
    for (std::size_t at = 0; at < plan.modes.size(); ++at) {
        // The same clipping as in pathModeElevations, so the range printed is the one the gains
        // were worked out for.
        const HopMode clipped = clippedToWindow(plan.modes[at], request.path->window);
        const ModeGains gains = modeGains(request, &figures, at);
        std::string name = modeName(clipped);
        // Pads the name to six characters; a longer one would be cut.
        name.resize(6, ' ');
        std::string line = "  " + name + fixedText(static_cast<double>(clipped.lowElevationDeg), 1);
        std::string gain = gains.found ? fixedText(gains.lowDbi, 2) : "-";
        // When both ends are the same elevation, one angle and one gain are enough.
        if (clipped.highElevationDeg != clipped.lowElevationDeg) {
            line += " to " + fixedText(static_cast<double>(clipped.highElevationDeg), 1);
            gain += " to " + (gains.found ? fixedText(gains.highDbi, 2) : "-");
        }
        line += " deg";
        // The gains start at column 26, or two blanks after a longer text: "  3F2   2.0 to 7.0
        // deg" has 22 characters and is filled up to 26.
        line.resize(std::max<std::size_t>(line.size() + 2, 26), ' ');
        lines.push_back(line + gain + " dBi");
    }
    if (plan.modes.empty()) lines.push_back("  no mode between the lowest elevation and 35 deg");
    return lines;
}

// `figures` may be null: the path and its modes are still recorded, with both gains of each mode
// as noNumber.
void addPathFields(Record& record, const ModelRequest& request, const PathPlan& plan,
                   const ModelFigures* figures) {
    record.push_back(recordGroup("path", pathRecord(*request.path, plan)));
    std::vector<Record> modes;
    for (std::size_t at = 0; at < plan.modes.size(); ++at) {
        const HopMode clipped = clippedToWindow(plan.modes[at], request.path->window);
        Record mode = hopModeRecord(&clipped);
        const ModeGains gains = modeGains(request, figures, at);
        mode.push_back(gainField("low_axis_dbi", gains, gains.lowDbi));
        mode.push_back(gainField("high_axis_dbi", gains, gains.highDbi));
        modes.push_back(std::move(mode));
    }
    record.push_back(recordList("path_modes", modes));
}

}  // namespace rhombic
