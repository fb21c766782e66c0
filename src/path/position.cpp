// Positions from their text: locators counted in whole units of the smallest square's half,
// decimals through the program's own number reading, degrees, minutes and seconds summed in
// Extended.
#include "path/position.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "numbers/number_parse.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {
namespace {

// One level of a locator: what its character may be, and its square's width in half-units of
// the 10-character square (1/5760 degree of longitude, 1/11520 of latitude).
struct LocatorLevel {
    char first;   // 'A' or '0'
    int count;    // letters A-R (18), digits (10), letters A-X (24)
    int widthUnits;
};
constexpr std::array<LocatorLevel, 5> locatorLevels{{
    {'A', 18, 115200},   // field: 20 degrees of longitude, 10 of latitude
    {'0', 10, 11520},    // square: 2 by 1
    {'A', 24, 480},      // subsquare: 5 by 2.5 minutes
    {'0', 10, 48},       // 30 by 15 seconds
    {'A', 24, 2},        // 1.25 by 0.625 seconds
}};
constexpr int longitudeUnitsPerDegree = 5760;
constexpr int latitudeUnitsPerDegree = 11520;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The place of `c` in a level, or none: 'J' of a field -> 9.
std::optional<int> levelIndex(char c, const LocatorLevel& level) {
    const int index = upper(c) - level.first;
    if (index < 0 || index >= level.count) return std::nullopt;
    return index;
}

// Latitude and longitude in degrees, in this order.
using Degrees = std::array<Extended, 2>;

// "JO31le" -> 51.479166 N, 7.041666 E (the centre of its subsquare).
std::optional<Degrees> locatorPosition(std::string_view text) {
    if (text.size() < 4 || text.size() > 10 || text.size() % 2 != 0) return std::nullopt;
    const std::size_t levels = text.size() / 2;
    int longitudeUnits = -180 * longitudeUnitsPerDegree;
    int latitudeUnits = -90 * latitudeUnitsPerDegree;
    for (std::size_t at = 0; at < levels; ++at) {
        const LocatorLevel& level = locatorLevels[at];
        const std::optional<int> east = levelIndex(text[2 * at], level);
        const std::optional<int> north = levelIndex(text[2 * at + 1], level);
        if (!east || !north) return std::nullopt;
        longitudeUnits += *east * level.widthUnits;
        latitudeUnits += *north * level.widthUnits;
    }
    const int half = locatorLevels[levels - 1].widthUnits / 2;   // to the centre
    return Degrees{Extended(latitudeUnits + half) / latitudeUnitsPerDegree,
                   Extended(longitudeUnits + half) / longitudeUnitsPerDegree};
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A reading position in the text of degrees, minutes and seconds.
struct Scanner {
    std::string_view rest;

    void skipBlanks() {
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    }
    bool take(std::string_view mark) {
        if (rest.substr(0, mark.size()) != mark) return false;
        rest.remove_prefix(mark.size());
        return true;
    }
    // A plain decimal, no sign and no exponent: "30", "7.25"; with whether it has a fraction.
    std::optional<Extended> number(bool& fraction) {
        const std::size_t length = rest.find_first_not_of("0123456789.");
        const std::string_view text = rest.substr(0, length);
        const DecimalForm form = scanDecimal(text);
        if (form.length == 0 || form.length != text.size() ||
            form.digitCount > maximumDecimalDigits) {
            return std::nullopt;
        }
        fraction = text.find('.') != std::string_view::npos;
        rest.remove_prefix(text.size());
        return parseNumber(text);
    }
};

// The marks that may follow degrees (° º), minutes (' ′) and seconds (" ″ ''), the first
// that matches taken; a blank serves as well.
constexpr std::array<std::string_view, 2> degreeMarks{"\u00b0", "\u00ba"};
constexpr std::array<std::string_view, 2> minuteMarks{"'", "\u2032"};
constexpr std::array<std::string_view, 3> secondMarks{"\"", "\u2033", "''"};
constexpr std::array<std::span<const std::string_view>, 3> partMarks{degreeMarks, minuteMarks,
                                                                    secondMarks};

// One coordinate "51°30'15"N": its degrees, positive to `positive` (N or E), negative to
// `negative`; none when malformed; `minutesRange` set for minutes or seconds of 60 or more.
std::optional<Extended> coordinate(Scanner& scanner, char positive, char negative,
                                   bool& minutesRange) {
    Extended degrees = 0;
    bool fraction = false;
    constexpr std::array<int, 3> perDegree{1, 60, 3600};
    for (std::size_t part = 0; part < 3; ++part) {
        scanner.skipBlanks();
        if (part > 0) {
            if (fraction) break;   // a fraction ends the numbers
            const bool digitNext = !scanner.rest.empty() && scanner.rest.front() >= '0' &&
                                   scanner.rest.front() <= '9';
            if (!digitNext) break;   // the hemisphere already?
        }
        const std::optional<Extended> value = scanner.number(fraction);
        if (!value) return std::nullopt;
        if (part > 0 && !(*value < 60)) minutesRange = true;
        degrees += *value / perDegree[part];
        for (const std::string_view mark : partMarks[part]) {
            if (scanner.take(mark)) break;
        }
    }
    scanner.skipBlanks();
    if (scanner.rest.empty()) return std::nullopt;
    const char hemisphere = upper(scanner.rest.front());
    if (hemisphere != positive && hemisphere != negative) return std::nullopt;
    scanner.rest.remove_prefix(1);
    return hemisphere == positive ? degrees : -degrees;
}

// "51°30'N 0°7'W", "51 30 N, 0 7 W": latitude and longitude in degrees.
std::optional<Degrees> sexagesimal(std::string_view text, bool& minutesRange) {
    Scanner scanner{text};
    const std::optional<Extended> latitude = coordinate(scanner, 'N', 'S', minutesRange);
    if (!latitude) return std::nullopt;
    scanner.skipBlanks();
    scanner.take(",");
    const std::optional<Extended> longitude = coordinate(scanner, 'E', 'W', minutesRange);
    scanner.skipBlanks();
    if (!longitude || !scanner.rest.empty()) return std::nullopt;
    return Degrees{*latitude, *longitude};
}

// One decimal of "51.5,-0.12", the whole of `text`.
std::optional<Extended> decimalDegrees(std::string_view text) {
    text = trimmed(text);
    const DecimalForm form = scanDecimal(text);
    if (form.length == 0 || form.length != text.size() || form.exponentDigitsMissing ||
        form.digitCount > maximumDecimalDigits) {
        return std::nullopt;
    }
    return parseNumber(text);
}

std::optional<Degrees> decimalPair(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<Extended> latitude = decimalDegrees(text.substr(0, comma));
    const std::optional<Extended> longitude = decimalDegrees(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    return Degrees{*latitude, *longitude};
}

}  // namespace

PositionRead readPosition(std::string_view text) {
    text = trimmed(text);
    bool minutesRange = false;
    std::optional<Degrees> degrees = locatorPosition(text);
    if (!degrees) degrees = decimalPair(text);
    if (!degrees) degrees = sexagesimal(text, minutesRange);
    if (!degrees) return {{}, PositionProblem::Malformed};
    if (minutesRange) return {{}, PositionProblem::MinutesRange};
    const auto [latitude, longitude] = *degrees;
    if (latitude > 90 || latitude < -90) return {{}, PositionProblem::LatitudeRange};
    if (longitude > 180 || longitude < -180) return {{}, PositionProblem::LongitudeRange};
    return {{storeSingle(latitude, CheckSite::PositionLatitude),
             storeSingle(longitude, CheckSite::PositionLongitude)}};
}

}  // namespace rhombic
