// optimize's figures as fields. Figures are doubles (NEC's), written with a fixed count of
// decimals.
#include "calc/commands/optimize/search_runs.hpp"

#include <cmath>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

// A figure's two texts: for the text report and for the records.
struct Shown {
    std::string text;
    std::string record;
};

Shown withDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return {"inf", ""};
    return {fixedText(value, decimals), generalText(value, 6)};
}
Shown gainText(double db) { return withDecimals(db, 2); }
Shown angleText(double deg) { return withDecimals(deg, 1); }
// A share: a percentage in the text, a fraction in the records (as model's).
Shown shareText(double share) { return {fixedText(share * 100, 1), generalText(share, 6)}; }
Shown swrText(double swr) { return withDecimals(swr, 2); }
Shown yesOrNo(bool yes) { return {yes ? "yes" : "no", yes ? "true" : "false"}; }

FigureField figure(std::string name, std::string label, Shown shown) {
    return {std::move(name), std::move(label), std::move(shown.text), std::move(shown.record)};
}

// "10" for 10 degrees, "7.5" for 7.5: the elevation in a field's name.
std::string elevationName(double deg) { return generalText(deg, 4); }

// The peak's gain and direction, and the gain on the axis at the peak's elevation.
std::vector<FigureField> peakFields(const ModelFigures& figures) {
    const Direction& peak = figures.peak.direction;
    return {
        figure("peak_dbi", "peak gain (dBi)", gainText(figures.peak.gainDbi)),
        figure("peak_elevation_deg", "  at elevation (deg)", angleText(peak.elevationDeg)),
        figure("peak_azimuth_deg", "  at azimuth (deg)", angleText(peak.azimuthDeg)),
        figure("split", "  beam split in two lobes", yesOrNo(figures.split)),
        figure("axis_at_peak_elevation_dbi", "on the axis at the peak elevation (dBi)",
               gainText(figures.axisAtPeakElevationDbi)),
    };
}

// Adds to `fields`, for each elevation asked for, the gain on the axis and the best gain
// with its azimuth.
void addElevationFields(std::vector<FigureField>& fields, const ModelFigures& figures) {
    for (const ElevationGain& at : figures.atElevations) {
        const std::string deg = elevationName(at.elevationDeg);
        fields.push_back(figure("axis_at_" + deg + "_dbi", "on the axis at " + deg + " deg (dBi)",
                                gainText(at.axisDbi)));
        fields.push_back(figure("best_at_" + deg + "_dbi", "  best at " + deg + " deg (dBi)",
                                gainText(at.best.gainDbi)));
        fields.push_back(figure("best_at_" + deg + "_azimuth_deg", "    at azimuth (deg)",
                                angleText(at.best.direction.azimuthDeg)));
    }
}

// The ratios and beamwidths of the pattern, the feed's impedance and SWRs, and where the
// power goes.
std::vector<FigureField> patternFeedAndPowerFields(const ModelFigures& figures) {
    const FeedFigures& feed = figures.feed;
    const PowerShares& power = figures.power;
    return {
        figure("front_to_back_db", "front-to-back (dB)", gainText(figures.frontToBackDb)),
        figure("front_to_rear_db", "front-to-rear (dB)", gainText(figures.frontToRearDb)),
        figure("beamwidth_azimuth_deg", "-3 dB beamwidth in azimuth (deg)",
               angleText(figures.azimuthBeamwidthDeg)),
        figure("beamwidth_elevation_deg", "-3 dB beamwidth in elevation (deg)",
               angleText(figures.elevationBeamwidthDeg)),
        figure("feed_resistance_ohm", "feed resistance (ohm)",
               withDecimals(feed.impedanceOhm.real(), 1)),
        figure("feed_reactance_ohm", "feed reactance (ohm)",
               withDecimals(feed.impedanceOhm.imag(), 1)),
        figure("swr_600", "SWR on 600 ohm", swrText(feed.swrOn600)),
        figure("swr_800", "SWR on 800 ohm", swrText(feed.swrOn800)),
        figure("swr_50_via_12_to_1", "SWR on 50 ohm via 12:1", swrText(feed.swrOn50Via12To1)),
        figure("swr_50_via_16_to_1", "SWR on 50 ohm via 16:1", swrText(feed.swrOn50Via16To1)),
        figure("sky_share", "radiated to the sky (%)", shareText(power.skyShare)),
        figure("termination_share", "taken by the termination (%)",
               shareText(power.terminationShare)),
        figure("wire_loss_share", "wire loss (%)", shareText(power.wireLossShare)),
        figure("ground_loss_share", "ground loss (%)", shareText(power.groundLossShare)),
    };
}

// What each of `resistors` takes at full carrier, in watts and as a share of its rating.
std::vector<FigureField> resistorFields(const PowerShares& power, const ResistorRating& resistors) {
    const ResistorLoad load = resistorLoad(power.terminationShare, resistors.pepWatts,
                                           resistors.count, resistors.ratingWatts);
    return {
        figure("watts_each", "each resistor at full carrier (W)", withDecimals(load.wattsEach, 1)),
        figure("rating_share_each", "  of its rating (%)", shareText(load.shareOfRating)),
    };
}

// "3 to 7 deg", "4 deg": the whole degrees a mode is sampled on.
std::string sampledText(const std::vector<double>& elevationsDeg) {
    std::string text = generalText(elevationsDeg.front(), 4);
    if (elevationsDeg.size() > 1) text += " to " + generalText(elevationsDeg.back(), 4);
    return text + " deg";
}

Shown gainOrNone(std::optional<double> db) { return db ? gainText(*db) : Shown{"-", ""}; }

}  // namespace

std::vector<FigureField> pathGoalFields(const NecOutput& output, std::span<const GoalMode> modes) {
    const RhombusGoal goal = pathGoal(modes, GoalFold::Worst);
    std::vector<FigureField> fields{figure("path_goal_dbi", "on the path: the goal (dBi)",
                                           gainOrNone(meanAxisGain(output, goal.pathElevationsDeg)))};
    for (const GoalMode& mode : modes) {
        const std::string name = modeName(mode.mode);
        fields.push_back(figure("mode_" + name + "_dbi",
                                "  " + name + ", " + sampledText(mode.elevationsDeg) + " (dBi)",
                                gainOrNone(meanAxisGain(output, mode.elevationsDeg))));
    }
    return fields;
}

std::vector<FigureField> figureFields(const ModelFigures& figures,
                                      const std::optional<ResistorRating>& resistors) {
    std::vector<FigureField> fields = peakFields(figures);
    addElevationFields(fields, figures);
    const std::vector<FigureField> rest = patternFeedAndPowerFields(figures);
    fields.insert(fields.end(), rest.begin(), rest.end());
    if (resistors) {
        const std::vector<FigureField> load = resistorFields(figures.power, *resistors);
        fields.insert(fields.end(), load.begin(), load.end());
    }
    return fields;
}

}  // namespace rhombic
