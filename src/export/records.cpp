// The fields of the two calculations and their JSON and CSV forms.
#include "export/records.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rhombic {
namespace {

// The text is the shortest that reads back as the same Single, so a reader of the JSON or CSV
// loses nothing to rounding.
RecordField number(std::string_view name, Single value) {
    return {name, RecordField::Kind::Number, shortestText(value)};
}

// A value the calculation reached, or none.
RecordField numberIf(bool reached, std::string_view name, Single value) {
    // The field stays in the record under its name, so the CSV columns are the same whether or not
    // the value was reached.
    if (!reached) return noNumber(name);
    return number(name, value);
}

// The text goes out as it stands: jsonValue only puts quotes round it and csvLine adds none. It
// must therefore hold no quote, backslash, comma or line break.
RecordField word(std::string_view name, std::string_view text) {
    return {name, RecordField::Kind::Word, std::string(text)};
}

RecordField flag(std::string_view name, bool value) {
    return {name, RecordField::Kind::Flag, value ? "true" : "false"};
}

// A group has no text of its own; its content is in the parts, which the JSON nests and the CSV
// flattens.
RecordField group(std::string_view name, Record parts) {
    return {name, RecordField::Kind::Group, {}, std::move(parts)};
}

// Written straight from the int, since a Single holds whole numbers exactly only up to 16777216.
RecordField whole(std::string_view name, int value) {
    return {name, RecordField::Kind::Number, std::to_string(value)};
}

// The name of a length in `unit`: "width_m" or "width_ft".
std::string_view named(DistanceUnit unit, std::string_view metres, std::string_view feet) {
    // Chooses the name only. No value is converted here, so the lengths must already be in `unit`
    // when a record is made.
    return unit == DistanceUnit::Feet ? feet : metres;
}

// A pole at (x, y) from the centre: {"x_m":..,"y_m":..}.
RecordField pole(std::string_view name, Single x, Single y, DistanceUnit unit) {
    return group(name,
                 {number(named(unit, "x_m", "x_ft"), x), number(named(unit, "y_m", "y_ft"), y)});
}

// Half a stored measure: exact, so the poles lie at the very halves of the length and the
// width, and their signs flip exactly.
Single half(Single measure) {
    return storeSingle(widen(measure) / 2, CheckSite::RecordHalfMeasure);
}

// The four poles from the centre.
RecordField corners(const Worksheet& sheet, DistanceUnit unit) {
    const Single halfLength = half(sheet.antennaLengthM);
    const Single halfWidth = half(sheet.antennaWidthM);
    // Feed and far lie on the x axis, up and down on the y axis: a length of 300 puts the feed at
    // x -150 and the far corner at 150.
    return group("corners", {pole("feed", -halfLength, 0, unit), pole("far", halfLength, 0, unit),
                             pole("up", 0, halfWidth, unit), pole("down", 0, -halfWidth, unit)});
}

// The fields of `record` (or the fields within its groups and lists) in order, each group's
// fields named after it and a list's after it and their place: corners_feed_x_m,
// elevations_2_axis_dbi. Gives the CSV names and texts.
void csvFields(const Record& record, const std::string& prefix,
               std::vector<std::pair<std::string, std::string>>& fields) {
    // The prefix grows by one name and an underscore at each level: "corners_", then
    // "corners_feed_", until a plain field adds "x_m" and is written out.
    for (const RecordField& field : record) {
        const std::string name = prefix + std::string(field.name);
        if (field.kind == RecordField::Kind::Group) {
            csvFields(field.parts, name + "_", fields);
        } else if (field.kind == RecordField::Kind::List) {   // elevations_1_axis_dbi, ...
            // Items count from 1 in the names. An empty list adds no fields at all, so the columns
            // depend on the list's length, and rows under one header need lists of equal length.
            for (std::size_t at = 0; at < field.parts.size(); ++at) {
                csvFields(field.parts[at].parts, name + "_" + std::to_string(at + 1) + "_", fields);
            }
        } else {
            // A field without a number arrives here too; its empty text makes an empty cell that
            // keeps the later columns in place.
            fields.emplace_back(name, field.text);
        }
    }
}

std::vector<std::pair<std::string, std::string>> csvFields(const Record& record) {
    std::vector<std::pair<std::string, std::string>> fields;
    csvFields(record, {}, fields);
    return fields;
}

// The names (first) or the texts (second) of the CSV fields, comma-separated.
template <typename Part>
std::string csvLine(const Record& record, Part part) {
    std::string text;
    // A flag rather than a test for empty text: the first cell may itself be empty, and its comma
    // must still be written or the row would shift left by one.
    bool first = true;
    for (const auto& field : csvFields(record)) {
        if (!first) text += ',';
        text += part(field);
        first = false;
    }
    return text;
}

std::string jsonValue(const RecordField& field) {
    switch (field.kind) {
    case RecordField::Kind::Number:
    case RecordField::Kind::Flag: return field.text;
    case RecordField::Kind::Word: return '"' + field.text + '"';
    // JSON says null where the CSV leaves the cell empty.
    case RecordField::Kind::None: return "null";
    // jsonObject calls back into this function for each field, so groups and lists may nest to the
    // depth the record has.
    case RecordField::Kind::Group: return jsonObject(field.parts);
    case RecordField::Kind::List: {
        std::string list(1, '[');
        for (const RecordField& item : field.parts) {
            // More than the opening bracket means an item is already there. Even an item without
            // fields writes "{}", so the length is a sure sign.
            if (list.size() > 1) list += ',';
            list += jsonObject(item.parts);
        }
        return list + ']';
    }
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return {};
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
    // These words go into the JSON and CSV as they stand, so changing one changes the output that
    // other programs read.
    switch (outcome) {
    case SearchOutcome::Fitted: return "fitted";
    case SearchOutcome::OutsideRange: return "outside_range";
    case SearchOutcome::TooWide: return "too_wide";
    case SearchOutcome::TooLong: return "too_long";
    }
    return {};
}

Record givenRhombusRecord(const DesignResult& design, DistanceUnit unit) {
    const Worksheet& sheet = design.sheet;
    // The order here is the order of the JSON members and of the CSV columns. The site's limits
    // and the outcome are left out, unlike in designRecord.
    return {
        number("frequency_mhz", sheet.frequencyMHz),
        number("quarter_waves", sheet.quarterWaves),
        number(named(unit, "side_m", "side_ft"), sheet.sideLengthM),
        number("leg_angle_deg", sheet.legAngleDeg),
        number(named(unit, "width_m", "width_ft"), sheet.antennaWidthM),
        number(named(unit, "length_m", "length_ft"), sheet.antennaLengthM),
        corners(sheet, unit),
    };
}

bool fitsSite(SearchOutcome outcome) {
    // Only the two size outcomes count against the site: OutsideRange gives true, as Fitted does.
    return outcome != SearchOutcome::TooWide && outcome != SearchOutcome::TooLong;
}

Record designRecord(const DesignResult& design, DistanceUnit unit) {
    const Worksheet& sheet = design.sheet;
    return {
        number("frequency_mhz", sheet.frequencyMHz),
        number(named(unit, "max_width_m", "max_width_ft"), sheet.maxWidthM),
        number(named(unit, "max_length_m", "max_length_ft"), sheet.maxLengthM),
        word("outcome", outcomeWord(design.outcome)),
        flag("fits_site", fitsSite(design.outcome)),
        number("quarter_waves", sheet.quarterWaves),
        number(named(unit, "leg_wire_m", "leg_wire_ft"), legWireM(sheet)),
        number(named(unit, "side_m", "side_ft"), sheet.sideLengthM),
        number("leg_angle_deg", sheet.legAngleDeg),
        number("gain_unterminated_db", sheet.gainUnterminatedDb),
        number("gain_terminated_db", sheet.gainTerminatedDb),
        number(named(unit, "width_m", "width_ft"), sheet.antennaWidthM),
        number(named(unit, "length_m", "length_ft"), sheet.antennaLengthM),
        corners(sheet, unit),
    };
}

Record terminationRecord(const TerminationResult& termination) {
    const Worksheet& sheet = termination.sheet;
    // Decides both the outcome word and whether the two resistances are numbers. Without a network
    // they become null, while the counts and the watts are still written.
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

std::string_view seriesWord(ResistorSeries series) {
    // Any series other than E12 is written as "e24", so a further series would need its own case
    // here.
    return series == ResistorSeries::E12 ? "e12" : "e24";
}

Record buildableTerminationRecord(const TerminationResult& termination, ResistorSeries series,
                                  Single loadWatts) {
    Record record = terminationRecord(termination);
    // Added at the end, so the columns of terminationRecord keep their places and a change there
    // carries over to this record.
    record.push_back(word("series", seriesWord(series)));
    record.push_back(number("load_w", loadWatts));
    return record;
}

Record buildableRecord(const BuildableNetwork& network) {
    return {
        whole("in_series", network.inSeries),
        whole("strings", network.strings),
        whole("resistors", network.count()),
        number("resistor_ohm", network.resistorOhms),
        number("total_ohm", network.totalOhms),
        number("watts_each", network.wattsEach),
        number("rating_share", network.ratingShare),
    };
}

RecordField recordList(std::string_view name, const std::vector<Record>& records) {
    RecordField list{name, RecordField::Kind::List, {}};
    // Each record becomes a group without a name. None is needed: the JSON writes an item as a
    // bare object, and the CSV names it by its place in the list.
    for (const Record& record : records) list.parts.push_back(group({}, record));
    return list;
}

RecordField recordGroup(std::string_view name, Record record) {
    return group(name, std::move(record));
}

RecordField noNumber(std::string_view name) { return {name, RecordField::Kind::None, {}}; }

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets its line end, the last one included; no lines give an empty text.
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string jsonObject(const Record& record) {
    std::string text(1, '{');
    // Names are written between quotes without escaping, so a field's name must be plain text. An
    // empty record gives "{}".
    text += joined(record, ",", [](const RecordField& field) {
        std::string pair(1, '"');
        pair += field.name;
        pair += "\":";
        return pair + jsonValue(field);
    });
    text += '}';
    return text;
}

std::string csvHeader(const Record& record) {
    // Header and row walk the record through the same csvFields, so name and value share a
    // position when both come from records of the same shape. Neither ends its line.
    return csvLine(record, [](const auto& field) { return field.first; });
}

std::string csvRow(const Record& record) {
    return csvLine(record, [](const auto& field) { return field.second; });
}

}  // namespace rhombic
