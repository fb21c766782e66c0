// The fields of the two calculations and their JSON and CSV forms.
#include "export/records.hpp"

#include <cstddef>

namespace rhombic {
namespace {

RecordField number(std::string_view name, Single value) {
    return {name, RecordField::Kind::Number, shortestText(value)};
}

// A value the calculation reached, or none.
RecordField numberIf(bool reached, std::string_view name, Single value) {
    if (!reached) return {name, RecordField::Kind::None, {}};
    return number(name, value);
}

RecordField word(std::string_view name, std::string_view text) {
    return {name, RecordField::Kind::Word, std::string(text)};
}

// The values of `record` (or their names) joined by commas.
template <typename Part>
std::string joined(const Record& record, std::string_view separator, Part part) {
    std::string text;
    for (std::size_t at = 0; at < record.size(); ++at) {
        if (at > 0) text += separator;
        text += part(record[at]);
    }
    return text;
}

}  // namespace

std::string_view outcomeWord(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::Fitted: return "fitted";
    case SearchOutcome::OutsideRange: return "outside_range";
    case SearchOutcome::TooWide: return "too_wide";
    case SearchOutcome::TooLong: return "too_long";
    }
    return {};
}

Record designRecord(const DesignResult& design) {
    const Worksheet& sheet = design.sheet;
    return {
        number("frequency_mhz", sheet.frequencyMHz),
        number("max_width_m", sheet.maxWidthM),
        number("max_length_m", sheet.maxLengthM),
        word("outcome", outcomeWord(design.outcome)),
        number("quarter_waves", sheet.quarterWaves),
        number("leg_wire_m", legWireM(sheet)),
        number("side_m", sheet.sideLengthM),
        number("leg_angle_deg", sheet.legAngleDeg),
        number("gain_unterminated_db", sheet.gainUnterminatedDb),
        number("gain_terminated_db", sheet.gainTerminatedDb),
        number("width_m", sheet.antennaWidthM),
        number("length_m", sheet.antennaLengthM),
    };
}

Record terminationRecord(const TerminationResult& termination) {
    const Worksheet& sheet = termination.sheet;
    const bool network = termination.outcome == NetworkOutcome::Network;
    return {
        number("pep_w", sheet.pepWatts),
        number("resistor_w", sheet.resistorWatts),
        word("outcome", network ? "network" : "too_few"),
        number("resistors", sheet.resistorCount),
        number("per_string", sheet.resistorsPerString),
        numberIf(network, "resistor_ohm", sheet.resistorOhms),
        numberIf(network, "total_ohm", sheet.totalOhms),
    };
}

std::string jsonObject(const Record& record) {
    std::string text(1, '{');
    text += joined(record, ",", [](const RecordField& field) {
        std::string pair(1, '"');
        pair += field.name;
        pair += "\":";
        switch (field.kind) {
        case RecordField::Kind::Number: pair += field.text; break;
        case RecordField::Kind::Word: pair.append(1, '"').append(field.text).append(1, '"'); break;
        case RecordField::Kind::None: pair += "null"; break;
        }
        return pair;
    });
    text += '}';
    return text;
}

std::string csvHeader(const Record& record) {
    return joined(record, ",", [](const RecordField& field) { return std::string(field.name); });
}

std::string csvRow(const Record& record) {
    return joined(record, ",", [](const RecordField& field) { return field.text; });
}

}  // namespace rhombic
