// The report's records: the search, each design with its bands, the placement; JSON and CSV
// are written from them.
#include "calc/commands/optimize/optimize_report.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "design/rhombus_geometry.hpp"
#include "export/path_output.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "export/units.hpp"

namespace rhombic {
namespace {

// The figures as a record: views of `fields`' names, which must outlive it.
RecordField figureRecordField(const FigureField& field) {
    // A figure without a value keeps its name, so the field still appears and CSV columns stay
    // aligned.
    if (field.record.empty()) return {field.name, RecordField::Kind::None, {}};
    // The kind is read off the text itself: "true" becomes a flag, "7.25" a number.
    const bool flag = field.record == "true" || field.record == "false";
    return {field.name, flag ? RecordField::Kind::Flag : RecordField::Kind::Number, field.record};
}

Record figureRecord(const std::vector<FigureField>& fields) {
    Record record;
    for (const FigureField& field : fields) record.push_back(figureRecordField(field));
    return record;
}

// The name of a length in the report's unit: "side_m" or "side_ft".
std::string_view named(DistanceUnit unit, std::string_view metres, std::string_view feet) {
    // The result is a view of one of the two arguments, so callers pass string literals, which
    // outlive any record.
    return unit == DistanceUnit::Feet ? feet : metres;
}

// For lengths still held in metres, such as the heights: 10 m becomes about 32.81 ft. A sheet from
// designIn is already converted and must not pass through here again.
Single lengthIn(DistanceUnit unit, Single metres) {
    return unit == DistanceUnit::Feet ? metresToFeet(metres) : metres;
}

Record designRecordOf(const DesignModel& design, const OptimizeSetup& options) {
    Record record{{"design", RecordField::Kind::Word, std::string(design.role)}};
    // A refused design has no rhombuses to read, so its record ends after the reason. Past this
    // point the design must have been placed, since its first rhombus is read.
    if (!design.sideM) {
        record.push_back({"refused", RecordField::Kind::Word,
                          design.refusal == "too wide" ? "too_wide" : "too_long"});
        return record;
    }
    const DistanceUnit unit = options.request.unit;
    // The sheet is in the report's unit from here on, although its fields' names end in M. The
    // corners computed from it are in that unit too; only the height still needs converting.
    const Worksheet& sheet = designIn(design.designs.front(), unit).sheet;
    const RhombusCorners poles = rhombusCorners(sheet);
    const auto number = [](std::string_view name, std::string text) {
        return RecordField{name, RecordField::Kind::Number, std::move(text)};
    };
    // the quarter waves at the lowest frequency, whose quarter wave is the longest
    const std::size_t lowest = static_cast<std::size_t>(
        std::find(options.frequencies.begin(), options.frequencies.end(), options.lowestMHz) -
        options.frequencies.begin());
    record.push_back(number(named(unit, "side_m", "side_ft"), shortestText(sheet.sideLengthM)));
    record.push_back(number("leg_angle_deg", shortestText(sheet.legAngleDeg)));
    // Read from the rhombus at the lowest frequency, wherever that stands in the list: with 14, 7
    // and 21 MHz the index is 1. The lowest frequency must be an exact member of the list, or the
    // index would lie past its end.
    record.push_back(number("quarter_waves",
                            shortestText(design.designs[lowest].sheet.quarterWaves)));
    record.push_back(number("quarter_waves_at_mhz", shortestText(options.lowestMHz)));
    record.push_back(number(named(unit, "width_m", "width_ft"), shortestText(sheet.antennaWidthM)));
    record.push_back(number(named(unit, "length_m", "length_ft"), shortestText(sheet.antennaLengthM)));
    record.push_back(number(named(unit, "height_m", "height_ft"),
                            shortestText(lengthIn(unit, design.heightM))));
    record.push_back(number(named(unit, "pole_feed_x_m", "pole_feed_x_ft"), fixedText(poles.feed.x, 2)));
    record.push_back(number(named(unit, "pole_far_x_m", "pole_far_x_ft"), fixedText(poles.far.x, 2)));
    record.push_back(number(named(unit, "pole_side_y_m", "pole_side_y_ft"), fixedText(poles.up.y, 2)));
    // the bearing the rhombus's axis is to be turned to
    if (options.plan) record.push_back(number("aim_bearing_deg", shortestText(options.plan->bearingDeg)));
    return record;
}

// The path and the modes of the goal, each with the whole degrees sampled on it.
void addPathGoal(Record& record, const OptimizeSetup& options) {
    // Needs both the path and the plan; the caller tests only the plan, so a plan must come with a
    // path.
    record.push_back(recordGroup("path", pathRecord(*options.request.path, *options.plan)));
    std::vector<Record> modes;
    for (const GoalMode& mode : options.goalModes) {
        Record fields = hopModeRecord(&mode.mode);
        // The first and last samples serve as the range, which requires each mode to have at least
        // one elevation and to hold them in ascending order.
        fields.push_back({"sampled_from_deg", RecordField::Kind::Number,
                          generalText(mode.elevationsDeg.front(), 4)});
        fields.push_back({"sampled_to_deg", RecordField::Kind::Number,
                          generalText(mode.elevationsDeg.back(), 4)});
        modes.push_back(std::move(fields));
    }
    record.push_back(recordList("goal_modes", modes));
}

Record searchRecordOf(const Report& report) {
    const OptimizeRequest& optimize = report.options.request;
    // A plan overrides the axis or peak goal and leaves the elevation without a number, because
    // each mode of the path then brings its own range of elevations. The key stays in the record
    // either way.
    Record record{
        {"end", RecordField::Kind::Word, std::string(searchEndWord(report.search.end))},
        {"evaluations", RecordField::Kind::Number, std::to_string(report.search.evaluations)},
        {"batches", RecordField::Kind::Number, std::to_string(report.search.batches)},
        {"goal", RecordField::Kind::Word,
         report.options.plan ? "path" : optimize.goal == OptimizeGoal::Axis ? "axis" : "peak"},
        report.options.plan ? noNumber("elevation_deg")
                            : RecordField{"elevation_deg", RecordField::Kind::Number,
                                          shortestText(optimize.elevationDeg)},
        {"over", RecordField::Kind::Word, optimize.over == GoalFold::Worst ? "worst" : "mean"},
    };
    if (report.options.plan) addPathGoal(record, report.options);
    // what else held the search: the heights tried, and the resistors' rating
    const DistanceUnit unit = optimize.unit;
    std::vector<Record> heights;
    for (const Single height : report.options.heights) {
        heights.push_back({{named(unit, "height_m", "height_ft"), RecordField::Kind::Number,
                            shortestText(lengthIn(unit, height))}});
    }
    record.push_back(recordList("heights", heights));
    const std::optional<ResistorRating>& rating = report.options.resistors;
    // An unset termination counts as terminated. A rating given for an antenna explicitly left
    // unterminated is thus shown as three fields without numbers.
    const bool rated = rating && optimize.model.terminated.value_or(true);
    const auto ratingField = [&](std::string_view name, double value) {
        return rated ? RecordField{name, RecordField::Kind::Number, generalText(value, 8)}
                     : noNumber(name);
    };
    // The test is repeated in the argument because arguments are evaluated before ratingField
    // runs, so its own test would come too late to protect reading an empty rating. The 0 is only
    // a filler and is not printed.
    record.push_back(ratingField("rated_resistors", rated ? rating->count : 0));
    record.push_back(ratingField("rated_resistor_w", rated ? rating->ratingWatts : 0));
    record.push_back(ratingField("rated_pep_w", rated ? rating->pepWatts : 0));
    // A best point must carry a value, since it is read unchecked; a search that found no best
    // gives the field without a number.
    record.push_back(report.search.best ? RecordField{"goal_dbi", RecordField::Kind::Number,
                                                      fixedText(*report.search.best->value, 2)}
                                        : RecordField{"goal_dbi", RecordField::Kind::None, {}});
    return record;
}
// The report's record: the search, then each design under its role with its bands, then the
// placement on the real site. The figures' names are views of what it keeps in `fields`.
Record reportRecord(const Report& report, std::deque<std::vector<FigureField>>& fields) {
    Record whole{recordGroup("search", searchRecordOf(report))};
    for (const DesignModel& design : report.designs) {
        std::vector<Record> bands;
        for (std::size_t band = 0; band < report.options.frequencies.size(); ++band) {
            // The list is stored in the caller's deque because the record keeps views of its
            // names. A deque leaves its existing elements in place as it grows, so the views taken
            // for earlier bands stay valid.
            const std::vector<FigureField>& shown = fields.emplace_back(fieldsAt(report, design, band));
            Record record{{"frequency_mhz", RecordField::Kind::Number,
                           shortestText(report.options.frequencies[band])}};
            if (design.sideM) {
                record.push_back({"quarter_waves", RecordField::Kind::Number,
                                  shortestText(design.designs[band].sheet.quarterWaves)});
            }
            const std::string problem = invalidText(design, band);
            // A refused design's reason already stands in its own record as "refused", so it is
            // not repeated at each band.
            if (!problem.empty() && design.sideM) {
                record.push_back({"invalid", RecordField::Kind::Word, problem});
            }
            const Record figures = figureRecord(shown);
            record.insert(record.end(), figures.begin(), figures.end());
            bands.push_back(std::move(record));
        }
        // The description goes first and the bands are appended to it. A refused design still gets
        // its bands, with the frequency and whatever figure fields fieldsAt returns.
        Record described = designRecordOf(design, report.options);
        described.push_back(recordList("bands", bands));
        whole.push_back(recordGroup(design.role, std::move(described)));
    }
    if (report.placed) whole.push_back(recordGroup("placement", report.placed->record));
    return whole;
}

}  // namespace

std::string jsonReport(const Report& report) {
    // Declared here so that the names outlive the record until jsonObject has turned it into text.
    std::deque<std::vector<FigureField>> fields;
    return jsonObject(reportRecord(report, fields)) + "\n";
}

std::string csvReport(const Report& report) {
    std::vector<FigureField> names;
    for (const DesignModel& design : report.designs) {
        // Takes the columns from the first non-empty list of figures; once `names` is filled the
        // loop condition stops any further reading.
        for (std::size_t band = 0; band < report.options.frequencies.size() && names.empty();
             ++band) {
            names = fieldsAt(report, design, band);
        }
    }
    std::string text;
    for (const DesignModel& design : report.designs) {
        // One row for each design at each frequency: two designs at three frequencies give six
        // rows under one header.
        for (std::size_t band = 0; band < report.options.frequencies.size(); ++band) {
            // A local list is enough here, unlike in the JSON report, because the row becomes text
            // before this turn of the loop ends.
            const std::vector<FigureField> fields = fieldsAt(report, design, band);
            const auto word = [](std::string_view name, std::string value) {
                return RecordField{name, RecordField::Kind::Word, std::move(value)};
            };
            Record record{word("design", std::string(design.role)),
                          {"frequency_mhz", RecordField::Kind::Number,
                           shortestText(report.options.frequencies[band])}};
            // A missing value still adds its field, so that a refused design's row has as many
            // cells as the others.
            const auto optionalNumber = [&](std::string_view name, std::optional<Single> value) {
                record.push_back(
                    value ? RecordField{name, RecordField::Kind::Number, shortestText(*value)}
                          : RecordField{name, RecordField::Kind::None, {}});
            };
            const DistanceUnit unit = report.options.request.unit;
            // The design at this band in the report's unit, or nothing for a refused one; the
            // pointer below is then null and each cell that depends on it stays empty.
            const std::optional<DesignResult> shown =
                design.sideM ? std::optional(designIn(design.designs[band], unit)) : std::nullopt;
            const Worksheet* sheet = shown ? &shown->sheet : nullptr;
            optionalNumber(named(unit, "side_m", "side_ft"),
                           sheet ? std::optional(sheet->sideLengthM) : std::nullopt);
            optionalNumber("leg_angle_deg", design.legAngleDeg);
            optionalNumber("quarter_waves",
                           sheet ? std::optional(sheet->quarterWaves) : std::nullopt);
            optionalNumber(named(unit, "width_m", "width_ft"),
                           sheet ? std::optional(sheet->antennaWidthM) : std::nullopt);
            optionalNumber(named(unit, "length_m", "length_ft"),
                           sheet ? std::optional(sheet->antennaLengthM) : std::nullopt);
            // The height is known even for a refused design, but it is shown only beside a
            // rhombus.
            optionalNumber(named(unit, "height_m", "height_ft"),
                           sheet ? std::optional(lengthIn(unit, design.heightM)) : std::nullopt);
            // The plan belongs to the whole report, so this column is in every row or in none.
            if (report.options.plan) optionalNumber("aim_bearing_deg", report.options.plan->bearingDeg);
            std::string problem = invalidText(design, band);
            // A comma would read as a cell boundary, so "a, b" is written as "a; b".
            std::replace(problem.begin(), problem.end(), ',', ';');
            record.push_back(problem.empty() ? RecordField{"problem", RecordField::Kind::None, {}}
                                             : word("problem", problem));
            // Fits the figures to the common columns: with five names and three fields the last
            // two cells stay empty, and fields beyond the names are dropped.
            for (std::size_t n = 0; n < names.size(); ++n) {
                record.push_back(n < fields.size()
                                     ? figureRecordField(fields[n])
                                     : RecordField{names[n].name, RecordField::Kind::None, {}});
            }
            // The header is made once, from the first row's names, so later rows must add the same
            // fields in the same order. With no designs or no frequencies the text stays empty,
            // without even a header.
            if (text.empty()) text = csvHeader(record) + "\n";
            text += csvRow(record) + "\n";
        }
    }
    return text;
}

}  // namespace rhombic
