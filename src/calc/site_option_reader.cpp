// The real site's options: the outline's file, the bearings, the margin, the map's origin
// and the stake-out, each value checked against its range.
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "calc/option_ids.hpp"
#include "calc/option_readers.hpp"
#include "export/real_text.hpp"

namespace rhombic {
namespace {

// A value of the program's decimal syntax that may also be 0 or below: "-12.5", "0".
std::optional<Single> readSignedValue(std::string_view text) {
    // The sign is taken off here because readOptionValue reports every minus as NotPositive.
    // "-12.5" is read as "12.5" and negated afterwards.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view magnitude = negative || (!text.empty() && text.front() == '+')
                                           ? text.substr(1)
                                           : text;
    // Refuses a second sign. Without this "-+5" would pass as -5, since readOptionValue itself
    // accepts a leading plus.
    if (!magnitude.empty() && (magnitude.front() == '-' || magnitude.front() == '+')) {
        return std::nullopt;
    }
    const OptionValue read = readOptionValue(magnitude);
    if (read.problem == ValueProblem::None) return negative ? -read.value : read.value;
    // zero in any form: the digits with no other digit than 0
    if (read.problem == ValueProblem::NotPositive &&
        magnitude.find_first_not_of("0.") == std::string_view::npos &&
        magnitude.find('0') != std::string_view::npos) {
        // A plain 0 whatever the sign, so "-0.0" does not give a negative zero.
        return Single{0};
    }
    // Also reached by a value too large, too small to store or with too many digits; readSiteValue
    // then words them all as out of the range.
    return std::nullopt;
}

// A degree or a metre of the site's options into `value`: from `lowest` to `highest`.
std::optional<std::string> readSiteValue(int id, std::string_view text, double lowest,
                                         double highest, Single& value) {
    // Both ends of the range are accepted. `value` is written only after the test, so a refused
    // text leaves it as it was.
    const std::optional<Single> read = readSignedValue(text);
    if (!read || static_cast<double>(*read) < lowest || static_cast<double>(*read) > highest) {
        return optionName(id) + ": " + quoted(text) + " is not a number from " +
               shortestText(static_cast<Single>(lowest)) + " to " +
               shortestText(static_cast<Single>(highest));
    }
    value = *read;
    return std::nullopt;
}

// --origin "LAT,LON" in decimal degrees; the message when it is not.
std::optional<std::string> readOrigin(std::string_view text,
                                      std::optional<std::pair<double, double>>& origin) {
    const std::vector<std::string_view> items = listItems(text);
    double degrees[2] = {0, 0};
    bool read = items.size() == 2;
    // `read` starts false unless there are exactly two items, so items[1] is never touched for
    // "52.5"; it also ends the loop at the first bad item.
    for (std::size_t at = 0; read && at < 2; ++at) {
        const std::string_view item = items[at];
        const char* end = item.data() + item.size();
        // from_chars ignores the locale and skips no blanks, and `stop == end` demands the whole
        // item: "52.5, 13.4" is refused for the blank, and "13.4E" for the letter left over.
        const auto [stop, error] = std::from_chars(item.data(), end, degrees[at]);
        read = !item.empty() && error == std::errc{} && stop == end;
    }
    // The comparisons are negated so that NaN, which from_chars can read from "nan", fails them
    // and is refused.
    if (!read || !(std::fabs(degrees[0]) <= 90) || !(std::fabs(degrees[1]) <= 180)) {
        return "--origin: " + quoted(text) + " is not LAT,LON in decimal degrees";
    }
    origin = std::pair{degrees[0], degrees[1]};
    return std::nullopt;
}

}  // namespace

bool readSiteOption(SiteOptions& site, const GivenOption& option,
                    std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    // Stays 0 when readSiteValue refuses, and the bearing is then set to 0 all the same, so
    // `problem` must be looked at before the site is used.
    Single read = 0;
    switch (option.id) {
    case SiteOption:
        if (value.empty()) problem = "--site: the file name is empty";
        site.file = value;
        break;
    case SiteBearingOption:
        problem = readSiteValue(option.id, value, -360, 360, read);
        site.siteBearingDeg = read;
        break;
    case AxisBearingOption:
        problem = readSiteValue(option.id, value, -360, 360, read);
        site.axisBearingDeg = read;
        break;
    case BearingToleranceOption:
        // Read straight into the field, which keeps its earlier value when the text is refused.
        problem = readSiteValue(option.id, value, 0, 90, site.toleranceDeg);
        break;
    case MarginOption: problem = readSiteValue(option.id, value, 0, 10000, site.marginM); break;
    case OriginOption: problem = readOrigin(value, site.originLatLonDeg); break;
    case StakeoutOption:
        if (value.empty()) problem = "--stakeout: the file name is empty";
        site.stakeoutPath = value;
        break;
    case StakeoutFormatOption:
        if (value != "csv" && value != "gpx" && value != "kml" && value != "geojson") {
            problem = "--stakeout-format: " + quoted(value) + " is not csv, gpx, kml or geojson";
        }
        site.stakeoutFormat = value;
        break;
    // Leaves before the site is marked as given, so an option of another group changes nothing
    // here.
    default: return false;
    }
    site.given = true;
    return true;
}


}  // namespace rhombic
