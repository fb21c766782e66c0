// The real site's run: source, outline, design on it, then the texts and the stake-out.
#include "calc/site_command.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/commands/shared_output.hpp"
#include "calc/texts.hpp"
#include "path/path_plan.hpp"
#include "export/calculation.hpp"
#include "export/nec_deck.hpp"
#include "export/placed_rhombus.hpp"
#include "export/records.hpp"
#include "export/screen_lines.hpp"
#include "export/stakeout.hpp"
#include "site/placement.hpp"
#include "site/site_design.hpp"
#include "site/site_outline.hpp"
#include "site/site_source.hpp"

namespace rhombic {
namespace {

// The site's source, or the message that refuses it.
struct SourceRead {
    // Empty exactly when the reading is refused; `problem` then holds the whole line for the user,
    // and is empty otherwise.
    std::optional<SiteSource> source;
    std::string problem;
};

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than `end`. Case counts: "a.JSON" does not end with ".json" here.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// With no file name the rectangle of the request becomes the source, so the later steps work on
// corners either way. With one, the file is read whole into memory before its format is chosen.
SourceRead readSource(const SiteAsk& ask) {
    const SiteOptions& site = ask.site;
    if (site.file.empty()) {
        const double lengthBearing = static_cast<double>(site.siteBearingDeg.value_or(0));
        return {rectangleSite(static_cast<double>(ask.maxWidthM),
                              static_cast<double>(ask.maxLengthM), lengthBearing),
                {}};
    }
    std::ifstream file(site.file, std::ios::binary);
    if (!file) return {std::nullopt, "--site: cannot read '" + site.file + "'"};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Blanks and line ends before the first character are skipped, so a file with another
    // extension still counts as GeoJSON when its text starts with "{". An empty or blank file
    // gives npos, tested before the index is used, and goes to the CSV reader unless its name says
    // JSON.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const bool json = endsWith(site.file, ".geojson") || endsWith(site.file, ".json") ||
                      (first != std::string::npos && text[first] == '{');
    const SiteRead read = json ? readGeoJsonSite(text) : readCsvSite(text);
    if (!read.site) return {std::nullopt, "--site: '" + site.file + "': " + read.fault};
    return {read.site, {}};
}

}  // namespace

// The checks run from the cheapest to those that need the source, and the first that fails ends
// the run with its message. A SiteSetup is returned only after all of them have passed.
std::variant<SiteSetup, CalcRun> takeSite(const SiteAsk& ask) {
    const SiteOptions& options = ask.site;
    const std::string command(ask.command);
    if (ask.unit == DistanceUnit::Feet) {
        return usageRefusal(command + ": the real site is given and shown in metres: no --feet");
    }
    const SourceRead read = readSource(ask);
    if (!read.source) return usageRefusal(read.problem);
    SiteSource source = *read.source;
    const std::string named =
        options.file.empty() ? std::string("the site") : "'" + options.file + "'";
    // Tested before SiteOutline is built from the same corners further down, so an outline with a
    // fault is refused in words and never reaches the placement.
    if (const std::optional<OutlineFault> fault = outlineFault(source.corners)) {
        return usageRefusal("--site: " + named + ": " + std::string(outlineFaultText(*fault)));
    }
    if (options.originLatLonDeg) {
        if (source.origin) {
            return usageRefusal(command + ": a GeoJSON site has its reference corner on the map: "
                                        "no --origin");
        }
        // The pair holds latitude first, as --origin is typed: "52.5,13.4" gives first 52.5 and
        // second 13.4. It is set before the stake-out's check, which accepts a site once it has an
        // origin.
        source.origin = GeoPoint{options.originLatLonDeg->first, options.originLatLonDeg->second};
    }
    const bool rectangle = options.file.empty();
    // Only the rectangle may go without a bearing, because it can fall back on that of its length,
    // or on 0 when --site-bearing is absent too.
    if (!options.axisBearingDeg && !ask.path && !rectangle) {
        return usageRefusal(command +
                          ": --site needs --axis-bearing or --to, the bearing to the target");
    }
    // the path's bearing (the long way round's with --long-path), else the one given, else
    // the rectangle's length
    const double askedDeg =
        ask.path
            ? static_cast<double>(planPath(*ask.path).bearingDeg)
            : static_cast<double>(options.axisBearingDeg.value_or(options.siteBearingDeg.value_or(0)));
    // Stays empty when no stake-out is asked for; stakeoutFiles takes that as the sign to write
    // none.
    std::optional<StakeoutFormat> format;
    if (!options.stakeoutPath.empty()) {
        // A format given by name wins over the file's extension: "poles.txt" with
        // --stakeout-format csv is accepted, while "poles.txt" alone is refused below.
        format = options.stakeoutFormat.empty() ? stakeoutFormatOf(options.stakeoutPath)
                                                : stakeoutFormatNamed(options.stakeoutFormat);
        if (!format) {
            return usageRefusal("--stakeout: '" + options.stakeoutPath +
                              "' ends in none of .csv, .gpx, .kml, .geojson: give "
                              "--stakeout-format");
        }
        if (needsGeo(*format) && !source.origin) {
            return usageRefusal("--stakeout: '" + options.stakeoutPath +
                              "' needs the site on the map: a GeoJSON site or --origin LAT,LON");
        }
    }
    // Built while `source` still holds its corners, since the return statement moves `source` into
    // the setup.
    const SiteOutline outline(source.corners);
    const SiteRules rules{{askedDeg, static_cast<double>(options.toleranceDeg)},
                          static_cast<double>(options.marginM)};
    return SiteSetup{std::move(source), outline, rules, format};
}

SitePlacement placedOnSite(const SiteSetup& site, const Worksheet& sheet,
                           const Placement& placement, double heightM) {
    return placeRhombus(site.source, site.outline, site.rules, sheet, placement, heightM);
}

std::string sitePlanOf(const SiteSetup& site, const Worksheet& sheet, const SitePlacement& placed) {
    return placedSitePlan(site.source, site.rules, sheet, placed);
}

// Gives the path and the text as data; the file is written by whoever takes the list.
std::vector<OutputFile> stakeoutFiles(const SiteAsk& ask, const SiteSetup& site,
                                      const SitePlacement& placed) {
    if (!site.format) return {};
    return {{ask.site.stakeoutPath,
             placedStakeout(site.source, placed, ask.frequencyMHz, *site.format)}};
}

std::variant<SiteDesigned, CalcRun> designedOnSite(const SiteAsk& ask, const SiteSetup& site) {
    const SiteOptions& options = ask.site;
    const SiteDesign design = designOnSite(ask.frequencyMHz, site.outline, site.rules);
    // Has to be handled before the placement is dereferenced at the end of this function.
    if (design.outcome == SiteOutcome::NoRoom) {
        const std::string named =
            options.file.empty() ? std::string("the site") : "the site '" + options.file + "'";
        return usageRefusal(std::string(ask.command) + ": " + named +
                          " leaves no room for the rhombus of 9 quarter waves with the poles " +
                          shortestText(options.marginM) + " m inside it");
    }
    DesignResult result{design.sheet,
                        design.outcome == SiteOutcome::Fitted ? SearchOutcome::Fitted
                                                              : SearchOutcome::OutsideRange};
    // The rectangle's sides go into the result's sheet only; the placement below is computed from
    // the sheet as designOnSite gave it.
    if (options.file.empty()) {
        result.sheet.maxWidthM = ask.maxWidthM;
        result.sheet.maxLengthM = ask.maxLengthM;
    }
    return SiteDesigned{result, placedOnSite(site, design.sheet, *design.placement, ask.poleHeightM)};
}

}  // namespace rhombic
