// rhombic-calc path: its options read, the plan asked of src/path, the output written by
// src/export's path writers.
#include "calc/commands/path/path_command.hpp"

#include <string>
#include <vector>

#include "calc/option_value.hpp"
#include "calc/exit_status.hpp"
#include "calc/texts.hpp"
#include "export/path_output.hpp"
#include "export/records.hpp"
#include "path/position.hpp"

namespace rhombic {
namespace {

// "250,400" or "300": the F2 layer's lowest and highest heights in km.
std::optional<std::string> readLayerHeights(std::string_view value, LayerHeights& heights) {
    // With no comma, find gives npos and substr(0, npos) takes the whole value, so "300" is read
    // as the lower height. "250,400" splits at index 3 into "250" and "400".
    const std::size_t comma = value.find(',');
    const OptionValue low = readOptionValue(value.substr(0, comma));
    // A single height stands for both ends, which makes "300" the range 300 to 300 and lets it
    // pass the order check below.
    const OptionValue high =
        comma == std::string_view::npos ? low : readOptionValue(value.substr(comma + 1));
    if (low.problem != ValueProblem::None || high.problem != ValueProblem::None ||
        high.value < low.value) {
        return "is not the F2 layer's height in km, or its lowest and highest (LO,HI) with LO "
               "not above HI";
    }
    // Both heights are stored only once both have been read and found in order, so a refused value
    // leaves `heights` as it was.
    heights.f2LowKm = low.value;
    heights.f2HighKm = high.value;
    return std::nullopt;
}

// Gives the first half of a refusal: it follows the quoted value, hence the leading verb, and ends
// in "; " so that the caller can append the accepted forms. A malformed position gets the general
// wording after the switch.
std::string positionReason(PositionProblem problem) {
    switch (problem) {
    case PositionProblem::LatitudeRange: return "lies beyond 90 degrees of latitude; ";
    case PositionProblem::LongitudeRange: return "lies beyond 180 degrees of longitude; ";
    case PositionProblem::MinutesRange: return "has minutes or seconds of 60 or more; ";
    case PositionProblem::Malformed:
    case PositionProblem::None: break;
    }
    return "is not a position; ";
}

// JSON: the path's record with its modes in a list. CSV: a row for each mode, the path's
// fields in each (one row with empty mode fields when there is none).
std::string recordOutput(OutputFormat format, const PathRequest& path, const PathPlan& plan) {
    const Record record = pathRecord(path, plan);
    if (format == OutputFormat::Json) {
        std::vector<Record> modes;
        for (const HopMode& mode : plan.modes) modes.push_back(hopModeRecord(&mode));
        Record whole = record;
        whole.push_back(recordList("modes", modes));
        return jsonObject(whole) + "\n";
    }
    std::vector<Record> rows;
    for (const HopMode& mode : plan.modes) {
        rows.push_back(record);
        rows.back().push_back(recordGroup("mode", hopModeRecord(&mode)));
    }
    // The header below is taken from the first row, so a plan without modes still needs one. The
    // null mode gives the same group of fields, which keeps the columns alike.
    if (rows.empty()) {
        rows.push_back(record);
        rows.back().push_back(recordGroup("mode", hopModeRecord(nullptr)));
    }
    std::string text = csvHeader(rows.front()) + "\n";
    for (const Record& row : rows) text += csvRow(row) + "\n";
    return text;
}

}  // namespace

// Handles one option per call and changes `path` only when the value is accepted. From and To
// therefore cannot be compared here; runPath does that once both are set.
std::optional<std::string> readPathOption(PathRequest& path, PathOption option,
                                          std::string_view value) {
    switch (option) {
    case PathOption::From:
    case PathOption::To: {
        const PositionRead read = readPosition(value);
        if (read.problem != PositionProblem::None) {
            return positionReason(read.problem) + std::string(positionForms);
        }
        (option == PathOption::From ? path.from : path.to) = read.position;
        return std::nullopt;
    }
    case PathOption::LongPath: path.longPath = true; return std::nullopt;
    case PathOption::LayerHeights: return readLayerHeights(value, path.heights);
    case PathOption::MinElevation: {
        const OptionValue read = readOptionValue(value);
        // The bound is strict: a lowest elevation equal to the window's highest is refused too, as
        // it would leave a window of no width.
        if (read.problem != ValueProblem::None || !(read.value < path.window.highestDeg)) {
            return "is not an elevation in degrees above 0 and below 35";
        }
        path.window.lowestDeg = read.value;
        return std::nullopt;
    }
    }
    // Each enumerator returns inside the switch; this line only gives the function a result after
    // it.
    return std::nullopt;
}

CalcRun runPath(const PathCommandRequest& request) {
    const PathRequest& path = request.path;
    // Two equal places have no bearing between them, so they are refused before planPath is
    // called. The message goes in the result's third member and the output path stays empty,
    // unlike the successful result below.
    if (path.from == path.to) {
        return {usageStatus, {}, std::string(toolName) + ": path: --from and --to are the same place\n", {}};
    }
    const PathPlan plan = planPath(path);
    const std::string out = request.format == OutputFormat::Text
                                ? joinedLines(pathLines(path, plan))
                                : recordOutput(request.format, path, plan);
    return {doneStatus, out, {}, request.outputPath};
}

}  // namespace rhombic
