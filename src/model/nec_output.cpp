// nec2c's output read section by section: each section is found by its heading, each figure
// by its label or by its place in a table row under the section's column heads.
#include "model/nec_output.hpp"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <system_error>

namespace rhombic {
namespace {

struct Line {
    int number;   // 1-based
    std::string_view text;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({number++, line});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> fieldsOf(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        if (at > start) fields.push_back(text.substr(start, at - start));
    }
    return fields;
}

// The whole of `field` as a double, as from_chars reads it; none when any of it is left.
std::optional<double> wholeDouble(std::string_view field) {
#if defined(__cpp_lib_to_chars)
    double value = 0;
    const char* end = field.data() + field.size();
    const std::from_chars_result read = std::from_chars(field.data(), end, value);
    if (read.ec != std::errc{} || read.ptr != end) return std::nullopt;
    return value;
#else
    return wholeDoubleByStrtod(field);
#endif
}

// A whole field as a finite number: "1.4200E+01", "-999.99", "+2.0000"; none for anything else.
std::optional<double> numberIn(std::string_view field) {
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    const std::optional<double> value = wholeDouble(field);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<int> wholeIn(std::string_view field) {
    int value = 0;
    const char* end = field.data() + field.size();
    const std::from_chars_result read = std::from_chars(field.data(), end, value);
    if (read.ec != std::errc{} || read.ptr != end) return std::nullopt;
    return value;
}

// The number after `label` at the start of `text` (after leading blanks), with blanks and
// one '=' or ':' between: "RADIATED POWER=  3.3378E-04 Watts" -> 3.3378E-04.
std::optional<double> figureAfter(std::string_view text, std::string_view label) {
    text = trimmed(text);
    if (!text.starts_with(label)) return std::nullopt;
    text = trimmed(text.substr(label.size()));
    if (!text.empty() && (text.front() == '=' || text.front() == ':')) {
        text = trimmed(text.substr(1));
    }
    const std::vector<std::string_view> fields = fieldsOf(text);
    if (fields.empty()) return std::nullopt;
    return numberIn(fields.front());
}

class Reader {
public:
    explicit Reader(std::string_view text) : lines_(splitLines(text)) {}

    // The index of the first heading line naming `section` from `from` on: a line of dashes
    // with the name between them, as "---------- POWER BUDGET ---------".
    std::optional<std::size_t> heading(std::string_view section, std::size_t from = 0) const {
        for (std::size_t index = from; index < lines_.size(); ++index) {
            const std::string_view text = trimmed(lines_[index].text);
            if (text.starts_with("--") && text.ends_with("--") &&
                text.find(section) != std::string_view::npos) {
                return index;
            }
        }
        return std::nullopt;
    }

    const Line& line(std::size_t index) const { return lines_[index]; }
    std::size_t size() const { return lines_.size(); }

    OutputError error(std::string_view section, std::size_t index, std::string_view what) const {
        std::string message;
        if (index < lines_.size()) {
            message = "line " + std::to_string(lines_[index].number) + ", ";
        } else {
            message = "at the end of the output, ";
        }
        message += section;
        message += ": ";
        message += what;
        return {message};
    }

    static OutputError missing(std::string_view section) {
        return {std::string(section) + ": section missing (a truncated or foreign output?)"};
    }

private:
    std::vector<Line> lines_;
};

// The rows of a table: from `index`, blank lines and the column heads (lines whose first
// field is not a number) are passed over; rows run until the next blank line.
std::size_t firstRow(const Reader& reader, std::size_t index) {
    while (index < reader.size()) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (!fields.empty() && numberIn(fields.front())) break;
        ++index;
    }
    return index;
}

using Parsed = std::variant<NecOutput, OutputError>;

std::optional<OutputError> readFrequency(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "FREQUENCY";
    const std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    if (reader.heading(section, *at + 1)) {
        return reader.error(section, *reader.heading(section, *at + 1),
                            "a second frequency; one frequency a run is read");
    }
    const std::size_t index = *at + 1;
    const std::optional<double> mhz =
        index < reader.size() ? figureAfter(reader.line(index).text, "FREQUENCY") : std::nullopt;
    if (!mhz || *mhz <= 0) return reader.error(section, index, "no frequency in MHz");
    output.frequencyMHz = *mhz;
    return std::nullopt;
}

std::optional<OutputError> readEnvironment(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "ANTENNA ENVIRONMENT";
    const std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    const std::size_t index = *at + 1;
    const std::string_view text = index < reader.size() ? trimmed(reader.line(index).text) : "";
    if (text.starts_with("FREE SPACE")) {
        output.environment = Environment::FreeSpace;
    } else if (text.starts_with("FINITE GROUND")) {
        output.environment = Environment::FiniteGround;
    } else if (text.starts_with("PERFECT GROUND")) {
        output.environment = Environment::PerfectGround;
    } else {
        return reader.error(section, index, "neither free space nor a ground");
    }
    return std::nullopt;
}

std::optional<OutputError> readFeeds(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "ANTENNA INPUT PARAMETERS";
    const std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    // TAG SEG, voltage, current, impedance, admittance (real and imaginary each), power.
    for (std::size_t index = firstRow(reader, *at + 1); index < reader.size(); ++index) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (fields.empty()) break;
        std::vector<double> values;
        for (std::size_t field = 2; field < fields.size(); ++field) {
            const std::optional<double> value = numberIn(fields[field]);
            if (!value) break;
            values.push_back(*value);
        }
        const std::optional<int> tag = wholeIn(fields[0]);
        const std::optional<int> segment = fields.size() > 1 ? wholeIn(fields[1]) : std::nullopt;
        if (fields.size() != 11 || values.size() != 9 || !tag || !segment) {
            return reader.error(section, index, "a row without its 11 figures");
        }
        output.feeds.push_back({*tag, *segment, {values[0], values[1]}, {values[2], values[3]},
                                {values[4], values[5]}, values[8]});
    }
    if (output.feeds.empty()) return reader.error(section, *at + 1, "no source row");
    return std::nullopt;
}

// The index of the wire table's first column head: "WIRE" through "SEG FIRST  LAST  TAG".
std::optional<std::size_t> wireTableHead(const Reader& reader) {
    for (std::size_t index = 0; index < reader.size(); ++index) {
        const std::string_view text = trimmed(reader.line(index).text);
        if (text.starts_with("WIRE ") && text.ends_with(" TAG")) return index;
    }
    return std::nullopt;
}

// The first segment of each tag, from the wire table of the structure: WIRE, X1 Y1 Z1 X2 Y2
// Z2, RADIUS, then SEG, FIRST SEG, LAST SEG and TAG. Indexed by tag; 0 where no wire has the
// tag.
std::variant<std::vector<int>, OutputError> firstSegments(const Reader& reader) {
    constexpr std::string_view section = "WIRE TABLE";
    const std::optional<std::size_t> at = wireTableHead(reader);
    if (!at) return Reader::missing(section);
    std::vector<int> first;
    for (std::size_t index = firstRow(reader, *at + 1); index < reader.size(); ++index) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (fields.empty()) break;
        const std::optional<int> segment = fields.size() == 12 ? wholeIn(fields[9]) : std::nullopt;
        const std::optional<int> tag = fields.size() == 12 ? wholeIn(fields[11]) : std::nullopt;
        if (!segment || !tag || *tag < 0 || *segment < 1) {
            return reader.error(section, index, "a wire row without its 12 figures");
        }
        if (first.size() <= static_cast<std::size_t>(*tag)) {
            first.resize(static_cast<std::size_t>(*tag) + 1, 0);
        }
        int& tagFirst = first[static_cast<std::size_t>(*tag)];
        if (tagFirst == 0 || *segment < tagFirst) tagFirst = *segment;
    }
    if (first.empty()) return reader.error(section, *at + 1, "no wire row");
    return first;
}

// The currents table is optional (a deck's PT card may leave it out or print a few
// segments); where it is printed, every row must read.
std::optional<OutputError> readCurrents(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "CURRENTS AND LOCATION";
    const std::optional<std::size_t> at = reader.heading(section);
    if (!at) return std::nullopt;
    std::variant<std::vector<int>, OutputError> wires = firstSegments(reader);
    if (OutputError* error = std::get_if<OutputError>(&wires)) return *error;
    const std::vector<int>& first = std::get<std::vector<int>>(wires);
    // SEG TAG, the centre x y z, length, current real, imaginary, magnitude, phase.
    for (std::size_t index = firstRow(reader, *at + 1); index < reader.size(); ++index) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (fields.empty()) break;
        const std::optional<int> segment = wholeIn(fields[0]);
        const std::optional<int> tag = fields.size() > 1 ? wholeIn(fields[1]) : std::nullopt;
        const std::optional<double> real = fields.size() > 6 ? numberIn(fields[6]) : std::nullopt;
        const std::optional<double> imag = fields.size() > 7 ? numberIn(fields[7]) : std::nullopt;
        if (fields.size() != 10 || !segment || !tag || !real || !imag) {
            return reader.error(section, index, "a row without its 10 figures");
        }
        const std::size_t tagIndex = static_cast<std::size_t>(*tag);
        if (*tag < 0 || tagIndex >= first.size() || first[tagIndex] == 0 ||
            *segment < first[tagIndex]) {
            return reader.error(section, index, "a segment of no wire in the structure");
        }
        output.currents.push_back({*segment, *tag, *segment - first[tagIndex] + 1, {*real, *imag}});
    }
    if (output.currents.empty()) return reader.error(section, *at + 1, "no segment row");
    return std::nullopt;
}

constexpr double budgetSlack = 1e-3;

std::optional<OutputError> readBudget(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "POWER BUDGET";
    const std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    struct Entry {
        std::string_view label;
        double PowerBudget::*figure;
    };
    constexpr Entry entries[] = {
        {"INPUT POWER", &PowerBudget::inputW},
        {"RADIATED POWER", &PowerBudget::radiatedW},
        {"STRUCTURE LOSS", &PowerBudget::structureLossW},
        {"NETWORK LOSS", &PowerBudget::networkLossW},
        {"EFFICIENCY", &PowerBudget::efficiencyPercent},
    };
    for (const Entry& entry : entries) {
        std::optional<double> value;
        std::size_t index = *at + 1;
        for (; index < reader.size(); ++index) {
            const std::string_view text = trimmed(reader.line(index).text);
            if (text.empty()) break;   // the section ends at its first blank line
            if (text.starts_with(entry.label)) {
                value = figureAfter(text, entry.label);
                if (!value) {
                    return reader.error(section, index,
                                        "no number after \"" + std::string(entry.label) + "\"");
                }
                break;
            }
        }
        if (!value) {
            return reader.error(section, index, "no \"" + std::string(entry.label) + "\" line");
        }
        output.budget.*entry.figure = *value;
    }
    // nec2c works the radiated power out as what the input leaves, and prints each figure to
    // 5 digits: a budget that does not balance to well within that is not nec2c's.
    const PowerBudget& budget = output.budget;
    const double spent = budget.radiatedW + budget.structureLossW + budget.networkLossW;
    const double scale = std::fabs(budget.inputW) + std::fabs(budget.radiatedW) +
                         std::fabs(budget.structureLossW) + std::fabs(budget.networkLossW);
    if (!(std::fabs(budget.inputW - spent) <= budgetSlack * scale)) {
        return reader.error(section, *at + 1,
                            "the input power is not the radiated power and the losses");
    }
    return std::nullopt;
}

// One pattern row: THETA PHI, gains VERTC HORIZ TOTAL, AXIAL RATIO, TILT, SENSE, then
// E(THETA) and E(PHI) as magnitude and phase. Where the field is linear or zero NEC may
// leave SENSE blank (at the horizon over a ground): a row has 12 fields, or 11 without it.
struct PatternRow {
    double thetaDeg;
    double phiDeg;
    PatternGain gain;
};

std::optional<PatternRow> patternRow(std::string_view text) {
    std::vector<std::string_view> fields = fieldsOf(text);
    if (fields.size() == 12) {
        const std::string_view sense = fields[7];
        if (sense != "LINEAR" && sense != "RIGHT" && sense != "LEFT") return std::nullopt;
        fields.erase(fields.begin() + 7);
    }
    if (fields.size() != 11) return std::nullopt;
    double values[11];
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const std::optional<double> value = numberIn(fields[field]);
        if (!value) return std::nullopt;
        values[field] = *value;
    }
    return PatternRow{values[0], values[1], {values[2], values[3], values[4]}};
}

bool near(double a, double b) { return std::fabs(a - b) < 0.005; }   // printed to 0.01 deg

constexpr std::string_view patternSection = "RADIATION PATTERNS";

// The pattern rows from `index` to the first blank line, `index` left there; an error for a
// row that does not read, or for no row at all.
std::optional<OutputError> readPatternRows(const Reader& reader, std::size_t& index,
                                           std::vector<PatternRow>& rows) {
    for (; index < reader.size(); ++index) {
        const std::string_view text = reader.line(index).text;
        if (trimmed(text).empty()) break;
        const std::optional<PatternRow> row = patternRow(text);
        if (!row) {
            return reader.error(patternSection, index, "a row that does not read as a pattern row");
        }
        rows.push_back(*row);
    }
    if (rows.empty()) return reader.error(patternSection, index, "no pattern row");
    return std::nullopt;
}

// The grid's counts, starts and steps into `table`: the theta values of the first phi, then
// as many phi as the rows make. An error names the table's end `index` or its heading `at`.
std::optional<OutputError> readPatternGrid(const Reader& reader, std::size_t at, std::size_t index,
                                           const std::vector<PatternRow>& rows,
                                           PatternTable& table) {
    int thetaCount = 1;
    while (static_cast<std::size_t>(thetaCount) < rows.size() &&
           near(rows[static_cast<std::size_t>(thetaCount)].phiDeg, rows[0].phiDeg)) {
        ++thetaCount;
    }
    if (rows.size() % static_cast<std::size_t>(thetaCount) != 0) {
        return reader.error(patternSection, index, "the table ends inside a phi (truncated?)");
    }
    table.thetaCount = thetaCount;
    table.phiCount = static_cast<int>(rows.size() / static_cast<std::size_t>(thetaCount));
    table.thetaStartDeg = rows[0].thetaDeg;
    table.thetaStepDeg = thetaCount > 1 ? rows[1].thetaDeg - rows[0].thetaDeg : 0;
    table.phiStartDeg = rows[0].phiDeg;
    table.phiStepDeg =
        table.phiCount > 1 ? rows[static_cast<std::size_t>(thetaCount)].phiDeg - rows[0].phiDeg : 0;
    if ((thetaCount > 1 && table.thetaStepDeg <= 0) || (table.phiCount > 1 && table.phiStepDeg <= 0)) {
        return reader.error(patternSection, at, "angles that do not step upward");
    }
    return std::nullopt;
}

// The rows' gains into `table`, whose grid is read, each row checked to stand at its place
// on the grid; an error names the heading `at`.
std::optional<OutputError> readPatternGains(const Reader& reader, std::size_t at,
                                            const std::vector<PatternRow>& rows,
                                            PatternTable& table) {
    const auto thetaCount = static_cast<std::size_t>(table.thetaCount);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int thetaIndex = static_cast<int>(row % thetaCount);
        const int phiIndex = static_cast<int>(row / thetaCount);
        if (!near(rows[row].thetaDeg, table.thetaDeg(thetaIndex)) ||
            !near(rows[row].phiDeg, table.phiDeg(phiIndex))) {
            return reader.error(patternSection, at, "not a regular grid of theta and phi");
        }
        table.gains.push_back(rows[row].gain);
    }
    return std::nullopt;
}

// The averaging line, when the deck asked for one, into `table`: from `index` on, past blank
// lines, before the next section; `index` left after it, or at the first other line.
std::optional<OutputError> readPatternAverage(const Reader& reader, std::size_t& index,
                                              PatternTable& table) {
    for (; index < reader.size(); ++index) {
        const std::string_view text = trimmed(reader.line(index).text);
        if (text.empty()) continue;
        if (text.starts_with("AVERAGE POWER GAIN")) {
            const std::optional<double> gain = figureAfter(text, "AVERAGE POWER GAIN");
            const std::size_t angle = text.find("AVERAGING:");
            std::optional<double> solidAngle;
            if (angle != std::string_view::npos) {
                std::string_view rest = trimmed(text.substr(angle + 10));
                if (rest.starts_with('(') && rest.find(')') != std::string_view::npos) {
                    solidAngle = numberIn(rest.substr(1, rest.find(')') - 1));
                }
            }
            if (!gain || !solidAngle) {
                return reader.error(patternSection, index,
                                    "an averaging line without its two figures");
            }
            table.average = AveragePowerGain{*gain, *solidAngle};
            ++index;
        }
        break;
    }
    return std::nullopt;
}

// The pattern table under the heading at line `at` into `table`, `next` left at the line
// after it; an error names the line, or the heading, that does not read.
std::optional<OutputError> readPattern(const Reader& reader, std::size_t at,
                                       PatternTable& table, std::size_t& next) {
    std::vector<PatternRow> rows;
    std::size_t index = firstRow(reader, at + 1);
    if (std::optional<OutputError> error = readPatternRows(reader, index, rows)) return error;
    if (std::optional<OutputError> error = readPatternGrid(reader, at, index, rows, table)) {
        return error;
    }
    if (std::optional<OutputError> error = readPatternGains(reader, at, rows, table)) return error;
    if (std::optional<OutputError> error = readPatternAverage(reader, index, table)) return error;
    next = index;
    return std::nullopt;
}

// The deck's RP cards as NEC echoes them, "DATA CARD No:   6 RP   0    46   180  1000 ...":
// the line and the theta and phi counts each asks for.
struct PatternRequest {
    std::size_t index;
    int thetaCount;
    int phiCount;
};

std::vector<PatternRequest> patternRequests(const Reader& reader) {
    std::vector<PatternRequest> requests;
    for (std::size_t index = 0; index < reader.size(); ++index) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (fields.size() >= 8 && fields[0] == "DATA" && fields[1] == "CARD" &&
            fields[4] == "RP") {
            const std::optional<int> thetas = wholeIn(fields[6]);
            const std::optional<int> phis = wholeIn(fields[7]);
            if (thetas && phis) requests.push_back({index, *thetas, *phis});
        }
    }
    return requests;
}

std::optional<OutputError> readPatterns(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "RADIATION PATTERNS";
    std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    while (at) {
        PatternTable table;
        std::size_t next = *at;
        if (std::optional<OutputError> error = readPattern(reader, *at, table, next)) return error;
        // over a ground nec2c prints no direction below the horizon
        const double deepestThetaDeg =
            std::max(table.thetaDeg(0), table.thetaDeg(table.thetaCount - 1));
        if (output.environment != Environment::FreeSpace && deepestThetaDeg > 90) {
            return reader.error(section, *at, "a direction below the horizon over a ground");
        }
        output.patterns.push_back(std::move(table));
        at = reader.heading(section, next);
    }
    // Each RP card of the deck has its whole table: a table cut short at the end of a phi
    // would otherwise pass for a smaller grid.
    const std::vector<PatternRequest> requests = patternRequests(reader);
    for (std::size_t card = 0; card < requests.size(); ++card) {
        if (card >= output.patterns.size()) {
            return reader.error(section, requests[card].index,
                                "the RP card has no pattern table (truncated?)");
        }
        const PatternTable& table = output.patterns[card];
        if (table.thetaCount != requests[card].thetaCount ||
            table.phiCount != requests[card].phiCount) {
            return reader.error(section, requests[card].index,
                                "the table is not the grid the RP card asks for (truncated?)");
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> wholeDoubleByStrtod(std::string_view field) {
    // strtod alone takes blanks, a leading '+', hexadecimal, "inf" and "nan": turned away.
    if (field.empty() || field.front() == '+' ||
        field.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string text(field);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    // past the largest double, or below the smallest: from_chars reads no value ("1E400",
    // "1e-400"); a subnormal result stands, as it does there ("1e-320")
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    return value;
}

std::optional<double> labelledFigure(std::string_view text, std::string_view label) {
    for (const Line& line : splitLines(text)) {
        if (trimmed(line.text).starts_with(label)) return figureAfter(line.text, label);
    }
    return std::nullopt;
}

std::variant<NecOutput, OutputError> parseNecOutput(std::string_view text) {
    const Reader reader(text);
    NecOutput output;
    using Step = std::optional<OutputError> (*)(const Reader&, NecOutput&);
    constexpr Step steps[] = {readFrequency, readEnvironment, readFeeds, readCurrents,
                              readBudget,    readPatterns};
    for (Step step : steps) {
        if (std::optional<OutputError> error = step(reader, output)) return *error;
    }
    return output;
}

}  // namespace rhombic
