// A calculation's stored values as named fields, and those fields as JSON and CSV. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/calculation.hpp"
#include "export/real_text.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

// One named value: a number's shortest text, an outcome word, or none (JSON null, an empty
// CSV field) for a value the calculation did not reach.
struct RecordField {
    enum class Kind { Number, Word, None };
    std::string_view name;
    Kind kind;
    std::string text;
};
using Record = std::vector<RecordField>;

// "fitted", "outside_range", "too_wide", "too_long".
std::string_view outcomeWord(SearchOutcome outcome);

// frequency_mhz, max_width_m, max_length_m, outcome, quarter_waves, leg_wire_m, side_m,
// leg_angle_deg, gain_unterminated_db, gain_terminated_db, width_m, length_m.
// leg_wire_m goes through legWireM, so it can be the overflow failure.
Record designRecord(const DesignResult& design);

// pep_w, resistor_w, outcome, resistors, per_string, resistor_ohm, total_ohm; the last two
// none when there are too few resistors.
Record terminationRecord(const TerminationResult& termination);

// {"name":value,...} on one line, no blanks.
std::string jsonObject(const Record& record);
// The names, comma-separated; then the values the same way. No quoting is ever needed.
std::string csvHeader(const Record& record);
std::string csvRow(const Record& record);

}  // namespace rhombic
