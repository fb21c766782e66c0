// nec2c's output read section by section: each section is found by its heading, each figure
// by its label or by its place in a table row under the section's column heads.
//
// One file past 400 lines: every section's reader walks the same line cursor and column-head
// helpers, kept file-local so that nothing else reads the engine's text.
#include "model/nec_output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>
#include <string>
#include <system_error>
#include <utility>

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

// A wire antenna's input impedance stays within kilohms even at its antiresonances (a thin
// dipole's peaks at a few kilohms); a megohm is a current of under a microampere from the 1 V
// source, which no structure of sensible wire reaches.
constexpr double largestFeedOhm = 1e6;
// nec2c prints each figure to 5 significant digits: the impedance is V/I, and the power
// Re(V conj(I))/2, to well within a thousandth.
constexpr double printedSlack = 1e-3;

// What is wrong with a feed row, if anything: an impedance that is not V/I or past any
// wire's, a power that is not the voltage's and the current's.
std::optional<std::string> feedFault(const FeedPoint& feed) {
    const double scale = std::abs(feed.voltageV);
    if (!(std::abs(feed.impedanceOhm) <= largestFeedOhm)) {
        return "an impedance past 1 megohm, which no wire antenna has";
    }
    if (!(std::abs(feed.impedanceOhm * feed.currentA - feed.voltageV) <= printedSlack * scale)) {
        return "an impedance that is not the voltage over the current";
    }
    const double power = (feed.voltageV * std::conj(feed.currentA)).real() / 2;
    const double powerScale = scale * std::abs(feed.currentA) / 2;
    if (!(std::fabs(power - feed.powerW) <= printedSlack * powerScale)) {
        return "a power that is not the voltage's and the current's";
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
        FeedPoint feed{*tag, *segment, {values[0], values[1]}, {values[2], values[3]},
                       {values[4], values[5]}, values[8]};
        if (std::optional<std::string> fault = feedFault(feed)) {
            return reader.error(section, index, *fault);
        }
        output.feeds.push_back(feed);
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
    if (!at) return output.currentsAsked ? std::optional(Reader::missing(section)) : std::nullopt;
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
    const double efficiency = 100 * budget.radiatedW / budget.inputW;
    if (!(std::fabs(budget.efficiencyPercent - efficiency) <=
          0.02 + budgetSlack * std::fabs(efficiency))) {
        return reader.error(section, *at + 1, "the efficiency is not the radiated over the input power");
    }
    double fed = 0;
    for (const FeedPoint& feed : output.feeds) fed += feed.powerW;
    if (!(std::fabs(budget.inputW - fed) <= budgetSlack * (std::fabs(fed) + std::fabs(budget.inputW)))) {
        return reader.error(section, *at + 1, "the input power is not what the sources take");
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

// printed to 0.01 deg: at most half of that off, and the card echo too
bool near(double a, double b) { return std::fabs(a - b) <= 0.005 + 1e-9; }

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

// The echo of one data card, "DATA CARD No:   6 FR   0     1     0     0  1.42000E+01 ...":
// its line, mnemonic, four integers and six reals.
struct CardEcho {
    std::size_t index;
    std::string_view mnemonic;
    std::array<double, 10> fields;
};

std::vector<CardEcho> cardEchoes(const Reader& reader) {
    std::vector<CardEcho> echoes;
    for (std::size_t index = 0; index < reader.size(); ++index) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (fields.size() < 5 || fields[0] != "DATA" || fields[1] != "CARD") continue;
        CardEcho echo{index, fields[4], {}};
        for (std::size_t field = 5; field < fields.size() && field < 15; ++field) {
            echo.fields[field - 5] = numberIn(fields[field]).value_or(std::nan(""));
        }
        echoes.push_back(echo);
    }
    return echoes;
}

// nec2c echoes each data card as it comes to it and ends with the EN card's: an output
// without it stopped early, whatever its tables look like. The FR card's frequency is the
// one the run is for.
std::optional<OutputError> readEchoes(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "DATA CARDS";
    const std::vector<CardEcho> echoes = cardEchoes(reader);
    if (echoes.empty() || echoes.back().mnemonic != "EN") {
        return reader.error(section, reader.size(),
                            "no EN card: the run stopped or the output was cut short");
    }
    for (const CardEcho& echo : echoes) {
        if (echo.mnemonic == "FR" &&
            !(std::fabs(echo.fields[4] - output.frequencyMHz) <= 1e-4 * output.frequencyMHz)) {
            return reader.error(section, echo.index,
                                "the FR card's frequency is not the output's FREQUENCY");
        }
        if (echo.mnemonic == "PT" && echo.fields[0] == -1) output.currentsAsked = false;
    }
    return std::nullopt;
}

// The sphere about the structure and, over a ground, its image, from the segments'
// centres and lengths in "SEGMENTATION DATA" (metres, whatever unit the cards used):
// centred on the middle of their box, through the far end of the farthest segment.
std::optional<OutputError> readStructure(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "SEGMENTATION DATA";
    const std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    struct Segment {
        double x, y, z, halfLength;
    };
    std::vector<Segment> segments;
    // SEG, X Y Z of the centre, LENGTH, ALPHA BETA, RADIUS, I- I I+, TAG.
    for (std::size_t index = firstRow(reader, *at + 1); index < reader.size(); ++index) {
        const std::vector<std::string_view> fields = fieldsOf(reader.line(index).text);
        if (fields.empty()) break;
        std::array<std::optional<double>, 7> values{};
        for (std::size_t field = 1; field <= 7 && field < fields.size(); ++field) {
            values[field - 1] = numberIn(fields[field]);
        }
        if (fields.size() != 12 || !values[0] || !values[1] || !values[2] || !values[3] ||
            !values[6] || !(*values[3] > 0) || !(*values[6] > 0)) {
            return reader.error(section, index, "a segment row without its 12 figures");
        }
        segments.push_back({*values[0], *values[1], *values[2], *values[3] / 2});
        const bool first = segments.size() == 1;
        output.shortestSegmentM = first ? *values[3] : std::min(output.shortestSegmentM, *values[3]);
        output.longestSegmentM = std::max(output.longestSegmentM, *values[3]);
        output.thickestRadiusM = std::max(output.thickestRadiusM, *values[6]);
    }
    if (segments.empty()) return reader.error(section, *at + 1, "no segment row");
    std::array<double, 3> low{segments[0].x, segments[0].y, segments[0].z};
    std::array<double, 3> high = low;
    for (const Segment& segment : segments) {
        const std::array<double, 3> point{segment.x, segment.y, segment.z};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    double radius = 0;
    const bool overGround = output.environment != Environment::FreeSpace;
    const double centreZ = overGround ? 0 : (low[2] + high[2]) / 2;
    for (const Segment& segment : segments) {
        const double dx = segment.x - (low[0] + high[0]) / 2;
        const double dy = segment.y - (low[1] + high[1]) / 2;
        const double dz = segment.z - centreZ;
        radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz) + segment.halfLength);
    }
    output.enclosingRadiusM = radius;
    return std::nullopt;
}


// Two tables of one run give the same direction the same gain, as printed to 0.01 dB.
constexpr double sameDirectionDb = 0.015;

// Every gain under the bound, and the tables agreeing where their directions meet.
// Where a table stands in the output: its heading's line and its first row's; the rows
// follow one a line.
struct TableLines {
    std::size_t heading;
    std::size_t firstRow;
};

// The gain `table` prints at theta and phi (phi one turn either way), where it prints one.
std::optional<double> gainOnGrid(const PatternTable& table, double thetaDeg, double phiDeg) {
    const auto indexOn = [](double value, double start, double step, int count) -> std::optional<int> {
        if (count == 1) return near(value, start) ? std::optional<int>(0) : std::nullopt;
        const double position = (value - start) / step;
        const long index = std::lround(position);
        if (index < 0 || index >= count || !near(start + step * static_cast<double>(index), value)) {
            return std::nullopt;
        }
        return static_cast<int>(index);
    };
    const std::optional<int> t = indexOn(thetaDeg, table.thetaStartDeg, table.thetaStepDeg, table.thetaCount);
    if (!t) return std::nullopt;
    for (const double turn : {0.0, 360.0, -360.0}) {
        if (const std::optional<int> p =
                indexOn(phiDeg + turn, table.phiStartDeg, table.phiStepDeg, table.phiCount)) {
            return table.at(*t, *p).totalDb;
        }
    }
    return std::nullopt;
}

std::optional<OutputError> checkPatterns(const Reader& reader, const NecOutput& output,
                                         const std::vector<TableLines>& lines) {
    const double bound = gainBoundDbi(output);
    for (std::size_t n = 0; n < output.patterns.size(); ++n) {
        const PatternTable& table = output.patterns[n];
        for (std::size_t at = 0; at < table.gains.size(); ++at) {
            const PatternGain& gain = table.gains[at];
            if (std::max({gain.verticalDb, gain.horizontalDb, gain.totalDb}) > bound) {
                return reader.error(patternSection, lines[n].firstRow + at,
                                    "a gain above " + std::to_string(bound).substr(0, 5) +
                                        " dBi, the most a structure of this size can have");
            }
        }
        for (std::size_t m = 0; m < n; ++m) {
            const PatternTable& other = output.patterns[m];
            for (int p = 0; p < table.phiCount; ++p) {
                for (int t = 0; t < table.thetaCount; ++t) {
                    const std::optional<double> theirs =
                        gainOnGrid(other, table.thetaDeg(t), table.phiDeg(p));
                    const double ours = table.at(t, p).totalDb;
                    if (theirs && std::fabs(*theirs - ours) > sameDirectionDb) {
                        return reader.error(
                            patternSection,
                            lines[n].firstRow + static_cast<std::size_t>(p * table.thetaCount + t),
                            "a gain that another table gives the same direction otherwise");
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<OutputError> readPatterns(const Reader& reader, NecOutput& output) {
    constexpr std::string_view section = "RADIATION PATTERNS";
    std::optional<std::size_t> at = reader.heading(section);
    if (!at) return Reader::missing(section);
    std::vector<TableLines> lines;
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
        lines.push_back({*at, firstRow(reader, *at + 1)});
        at = reader.heading(section, next);
    }
    // Each RP card has its whole table, the grid it asks for, and its averaging line where it
    // asks for one (XNDA's A): a table cut short at the end of a phi would otherwise pass for
    // a smaller grid.
    std::size_t card = 0;
    for (const CardEcho& echo : cardEchoes(reader)) {
        if (echo.mnemonic != "RP") continue;
        if (card >= output.patterns.size()) {
            return reader.error(section, echo.index, "the RP card has no pattern table (truncated?)");
        }
        const PatternTable& table = output.patterns[card++];
        const bool sameGrid =
            table.thetaCount == echo.fields[1] && table.phiCount == echo.fields[2] &&
            near(table.thetaStartDeg, echo.fields[4]) && near(table.phiStartDeg, echo.fields[5]) &&
            (table.thetaCount == 1 || near(table.thetaStepDeg, echo.fields[6])) &&
            (table.phiCount == 1 || near(table.phiStepDeg, echo.fields[7]));
        if (!sameGrid) {
            return reader.error(section, echo.index,
                                "the table is not the grid the RP card asks for (truncated?)");
        }
        // XNDA as printed, a whole number of four digits: its last, A, asks for the average
        const double xnda = echo.fields[3];
        const bool averaged = xnda >= 0 && xnda < 1e4 && std::fmod(xnda, 10) == 1;
        if (averaged && !table.average) {
            return reader.error(section, echo.index, "the RP card's averaging line is missing");
        }
    }
    if (card != output.patterns.size()) {
        return reader.error(section, lines[card].heading, "a pattern table no RP card asked for");
    }
    return checkPatterns(reader, output, lines);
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

double gainBoundDbi(const NecOutput& output) {
    constexpr double lightSpeed = 299.792458;   // m/us
    const double ka = 2 * std::numbers::pi * output.frequencyMHz / lightSpeed * output.enclosingRadiusM;
    const double directivity = std::max(ka * ka + 2 * ka, 1.5);   // a short dipole's at least
    return 10 * std::log10(output.environment == Environment::FreeSpace ? directivity
                                                                        : 2 * directivity);
}

namespace {

// The deck's data cards after GE, as nec2c echoes them: four integers and six reals, those
// a card leaves out taken as 0.
std::vector<std::pair<std::string, std::array<double, 10>>> deckDataCards(std::string_view deck) {
    std::vector<std::pair<std::string, std::array<double, 10>>> cards;
    bool geometryEnded = false;
    for (const Line& line : splitLines(deck)) {
        const std::vector<std::string_view> fields = fieldsOf(line.text);
        if (fields.empty()) continue;
        const std::string_view mnemonic = fields[0].substr(0, 2);
        if (!geometryEnded) {
            geometryEnded = mnemonic == "GE";
            continue;
        }
        std::array<double, 10> values{};
        for (std::size_t field = 1; field < fields.size() && field <= 10; ++field) {
            values[field - 1] = numberIn(fields[field]).value_or(std::nan(""));
        }
        cards.emplace_back(std::string(mnemonic), values);
    }
    return cards;
}

bool sameField(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max(std::fabs(a), std::fabs(b)) + 1e-30;
}

}  // namespace

std::variant<NecOutput, OutputError> parseNecOutput(std::string_view text, std::string_view deck) {
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(text);
    if (std::holds_alternative<OutputError>(parsed)) return parsed;
    const Reader reader(text);
    constexpr std::string_view section = "DATA CARDS";
    const std::vector<CardEcho> echoes = cardEchoes(reader);
    const auto cards = deckDataCards(deck);
    for (std::size_t n = 0; n < cards.size(); ++n) {
        if (n >= echoes.size()) {
            return reader.error(section, reader.size(), "fewer data cards than the deck's");
        }
        const CardEcho& echo = echoes[n];
        bool same = echo.mnemonic == cards[n].first;
        for (std::size_t field = 0; same && field < 10; ++field) {
            same = sameField(echo.fields[field], cards[n].second[field]);
        }
        if (!same) {
            return reader.error(section, echo.index,
                                "not the deck's " + cards[n].first + " card: the output of another deck?");
        }
    }
    if (echoes.size() != cards.size()) {
        return reader.error(section, echoes[cards.size()].index, "a data card the deck does not have");
    }
    return parsed;
}

std::variant<NecOutput, OutputError> parseNecOutput(std::string_view text) {
    const Reader reader(text);
    NecOutput output;
    using Step = std::optional<OutputError> (*)(const Reader&, NecOutput&);
    constexpr Step steps[] = {readFrequency, readEchoes,   readEnvironment, readStructure,
                              readFeeds,     readCurrents, readBudget,      readPatterns};
    for (Step step : steps) {
        if (std::optional<OutputError> error = step(reader, output)) return *error;
    }
    return output;
}

}  // namespace rhombic
