// The real site's run: source, outline, design on it, then the texts and the stake-out.
#include "calc/site_command.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/texts.hpp"
#include "export/calculation.hpp"
#include "export/nec_deck.hpp"
#include "export/records.hpp"
#include "export/screen_lines.hpp"
#include "export/site_plan.hpp"
#include "export/stakeout.hpp"
#include "site/local_frame.hpp"
#include "site/placement.hpp"
#include "site/site_design.hpp"
#include "site/site_outline.hpp"
#include "site/site_source.hpp"
#include "site/stakeout_points.hpp"

namespace rhombic {
namespace {

CalcRun refusedRun(const std::string& message) {
    return {2, {}, std::string(toolName) + ": " + message + "\n", {}};
}

// The site's source, or the message that refuses it.
struct SourceRead {
    std::optional<SiteSource> source;
    std::string problem;
};

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

SourceRead readSource(const Request& request) {
    const SiteOptions& site = request.site;
    if (site.file.empty()) {
        const double lengthBearing = static_cast<double>(site.siteBearingDeg.value_or(0));
        return {rectangleSite(static_cast<double>(request.maxWidthM),
                              static_cast<double>(request.maxLengthM), lengthBearing),
                {}};
    }
    std::ifstream file(site.file, std::ios::binary);
    if (!file) return {std::nullopt, "--site: cannot read '" + site.file + "'"};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const bool json = endsWith(site.file, ".geojson") || endsWith(site.file, ".json") ||
                      (first != std::string::npos && text[first] == '{');
    const SiteRead read = json ? readGeoJsonSite(text) : readCsvSite(text);
    if (!read.site) return {std::nullopt, "--site: '" + site.file + "': " + read.fault};
    return {read.site, {}};
}

// The turn from the bearing asked, folded into -180 to 180.
double turnFrom(double askedDeg, double placedDeg) {
    double turnDeg = placedDeg - askedDeg;
    while (turnDeg > 180) turnDeg -= 360;
    while (turnDeg <= -180) turnDeg += 360;
    return turnDeg;
}

// A bearing in 0 to 360: -90 -> 270.
double normalBearing(double bearingDeg) {
    double folded = std::fmod(bearingDeg, 360.0);
    if (folded < 0) folded += 360;
    return folded == 0 ? 0 : folded;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

CalcRun runSiteCommand(const Request& request, FailureReporter& failures) {
    const SiteOptions& options = request.site;
    const std::string command = request.command == Command::Plan ? "plan" : "design";
    if (request.unit == DistanceUnit::Feet) {
        return refusedRun(command + ": the real site is given and shown in metres: no --feet");
    }
    const SourceRead read = readSource(request);
    if (!read.source) return refusedRun(read.problem);
    SiteSource source = *read.source;
    const std::string named =
        options.file.empty() ? std::string("the site") : "'" + options.file + "'";
    if (const std::optional<OutlineFault> fault = outlineFault(source.corners)) {
        return refusedRun("--site: " + named + ": " + std::string(outlineFaultText(*fault)));
    }
    if (options.originLatLonDeg) {
        if (source.origin) {
            return refusedRun(command + ": a GeoJSON site has its reference corner on the map: "
                                        "no --origin");
        }
        source.origin = GeoPoint{options.originLatLonDeg->first, options.originLatLonDeg->second};
    }
    const bool rectangle = options.file.empty();
    if (!options.axisBearingDeg && !rectangle) {
        return refusedRun(command + ": --site needs --axis-bearing, the bearing to the target");
    }
    const double askedDeg = static_cast<double>(
        options.axisBearingDeg.value_or(options.siteBearingDeg.value_or(0)));
    std::optional<StakeoutFormat> format;
    if (!options.stakeoutPath.empty()) {
        format = options.stakeoutFormat.empty() ? stakeoutFormatOf(options.stakeoutPath)
                                                : stakeoutFormatNamed(options.stakeoutFormat);
        if (!format) {
            return refusedRun("--stakeout: '" + options.stakeoutPath +
                              "' ends in none of .csv, .gpx, .kml, .geojson: give "
                              "--stakeout-format");
        }
        if (needsGeo(*format) && !source.origin) {
            return refusedRun("--stakeout: '" + options.stakeoutPath +
                              "' needs the site on the map: a GeoJSON site or --origin LAT,LON");
        }
    }

    const SiteOutline outline(source.corners);
    const double marginM = static_cast<double>(options.marginM);
    const SiteRules rules{{askedDeg, static_cast<double>(options.toleranceDeg)}, marginM};
    const SiteDesign design = designOnSite(request.frequencyMHz, outline, rules);
    if (design.outcome == SiteOutcome::NoRoom) {
        return refusedRun(command + ": " + (options.file.empty() ? named : "the site " + named) +
                          " leaves no room for the rhombus of 9 quarter waves with the poles " +
                          shortestText(options.marginM) + " m inside it");
    }
    DesignResult result{design.sheet,
                        design.outcome == SiteOutcome::Fitted ? SearchOutcome::Fitted
                                                              : SearchOutcome::OutsideRange};
    if (rectangle) {
        result.sheet.maxWidthM = request.maxWidthM;
        result.sheet.maxLengthM = request.maxLengthM;
    }
    const Placement& placement = *design.placement;
    const RhombusCorners poles = placedCorners(rhombusSize(design.sheet), placement);
    const double heightM =
        static_cast<double>(request.model.heightM.value_or(defaultHeightM));
    std::vector<StakeoutPole> measured = stakeoutPoles(outline, poles, heightM);
    std::vector<GeoPoint> outlineGeo;
    if (source.origin) {
        const LocalFrame frame(*source.origin);
        for (StakeoutPole& pole : measured) pole.geo = frame.toGeo(pole.siteM);
        for (const PlanPoint corner : source.corners) outlineGeo.push_back(frame.toGeo(corner));
    }
    const double axisDeg = normalBearing(placement.axisBearingDeg);
    const Record placed = placementRecord(axisDeg, turnFrom(askedDeg, placement.axisBearingDeg),
                                          marginM, placement.centre, measured);

    std::string out;
    if (request.command == Command::Plan) {
        out = sitePlanDrawing({design.sheet, source.corners, poles, measured, marginM,
                               normalBearing(askedDeg), axisDeg});
    } else {
        Record record = designRecord(result);
        record.push_back(recordGroup("placement", placed));
        switch (request.format) {
        case OutputFormat::Text: out = joined(designLines(result, failures)) + placementText(placed); break;
        case OutputFormat::Json: out = jsonObject(record) + "\n"; break;
        case OutputFormat::Csv: out = csvHeader(record) + "\n" + csvRow(record) + "\n"; break;
        }
    }
    CalcRun run{0, out, {}, request.outputPath};
    if (format) {
        const Stakeout stakeout{"Rhombic antenna, " + shortestText(request.frequencyMHz) + " MHz",
                                measured, outlineGeo};
        run.files.push_back({options.stakeoutPath, stakeoutText(stakeout, *format)});
    }
    return run;
}

}  // namespace rhombic
