// A calculation's stored values as named fields, and those fields as JSON and CSV. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/calculation.hpp"
#include "export/real_text.hpp"
#include "export/units.hpp"
#include "numbers/numbers.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {

// One named value: a number's shortest text, an outcome word, a yes or no (JSON true or
// false), none (JSON null, an empty CSV field) for a value the calculation did not reach, or
// a group of named values (a JSON object; in CSV its fields, each named after the group:
// corners_feed_x_m), or a list of groups (a JSON array of objects, their names unused; in
// CSV each item's fields named after the list and its place: elevations_1_axis_dbi).
struct RecordField {
    enum class Kind { Number, Word, Flag, None, Group, List };
    std::string_view name;
    Kind kind;
    std::string text;                 // Flag: "true" or "false"; Group: empty
    std::vector<RecordField> parts = {};   // Group and List only
};
using Record = std::vector<RecordField>;

// "fitted", "outside_range", "too_wide", "too_long".
std::string_view outcomeWord(SearchOutcome outcome);

// frequency_mhz, max_width_m, max_length_m, outcome, fits_site, quarter_waves, leg_wire_m,
// side_m, leg_angle_deg, gain_unterminated_db, gain_terminated_db, width_m, length_m, and
// corners: the four poles (feed, far, up, down) as x_m and y_m from the centre, x along the
// length toward the far corner. leg_wire_m goes through legWireM, so it can be the overflow
// failure. In feet (`design` already converted, designIn) each length's name ends in _ft.
Record designRecord(const DesignResult& design, DistanceUnit unit = DistanceUnit::Metres);

// A rhombus given by side and angle: frequency_mhz, quarter_waves, side_m, leg_angle_deg,
// width_m, length_m, corners.
Record givenRhombusRecord(const DesignResult& design, DistanceUnit unit = DistanceUnit::Metres);

// Whether the design lies within the site: every outcome but too wide and too long.
bool fitsSite(SearchOutcome outcome);

// pep_w, resistor_w, outcome, resistors, per_string, resistor_ohm, total_ohm; the last two
// none when there are too few resistors.
Record terminationRecord(const TerminationResult& termination);

// "e12", "e24".
std::string_view seriesWord(ResistorSeries series);

// terminationRecord's fields, then series and load_w, the power the networks are built for.
Record buildableTerminationRecord(const TerminationResult& termination, ResistorSeries series,
                                  Single loadWatts);

// in_series, strings, resistors, resistor_ohm, total_ohm, watts_each, rating_share.
Record buildableRecord(const BuildableNetwork& network);

// The field `name` holding `records`: a JSON array of objects.
RecordField recordList(std::string_view name, const std::vector<Record>& records);
// The field `name` holding `record`: a JSON object, in CSV its fields named after it.
RecordField recordGroup(std::string_view name, Record record);
// A number that the calculation did not reach, under `name`: JSON null, an empty CSV field.
RecordField noNumber(std::string_view name);

// Each line followed by a newline.
std::string joinedLines(const std::vector<std::string>& lines);

// {"name":value,...} on one line, no blanks.
std::string jsonObject(const Record& record);
// The names, comma-separated; then the values the same way. No quoting is ever needed.
std::string csvHeader(const Record& record);
std::string csvRow(const Record& record);

}  // namespace rhombic
