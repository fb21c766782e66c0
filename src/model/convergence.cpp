// The spreads in one table of the figures, each with its accessor.
#include "model/convergence.hpp"

#include <algorithm>
#include <cmath>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

struct SpreadFigure {
    std::string_view name;
    std::string_view label;
    int decimals;
    double (*value)(const ModelFigures&);
};

constexpr SpreadFigure spreadFigures[] = {
    {"peak_dbi", "peak gain (dBi)", 2, [](const ModelFigures& f) { return f.peak.gainDbi; }},
    {"peak_elevation_deg", "at elevation (deg)", 2,
     [](const ModelFigures& f) { return f.peak.direction.elevationDeg; }},
    {"peak_azimuth_deg", "at azimuth (deg)", 2,
     [](const ModelFigures& f) { return f.peak.direction.azimuthDeg; }},
    {"axis_at_peak_elevation_dbi", "on the axis (dBi)", 2,
     [](const ModelFigures& f) { return f.axisAtPeakElevationDbi; }},
    {"front_to_back_db", "front-to-back (dB)", 2, [](const ModelFigures& f) { return f.frontToBackDb; }},
    {"front_to_rear_db", "front-to-rear (dB)", 2, [](const ModelFigures& f) { return f.frontToRearDb; }},
    {"beamwidth_azimuth_deg", "beamwidth in azimuth (deg)", 1,
     [](const ModelFigures& f) { return f.azimuthBeamwidthDeg; }},
    {"beamwidth_elevation_deg", "beamwidth in elevation (deg)", 1,
     [](const ModelFigures& f) { return f.elevationBeamwidthDeg; }},
    {"feed_resistance_ohm", "feed resistance (ohm)", 1,
     [](const ModelFigures& f) { return f.feed.impedanceOhm.real(); }},
    {"feed_reactance_ohm", "feed reactance (ohm)", 1,
     [](const ModelFigures& f) { return f.feed.impedanceOhm.imag(); }},
    {"swr_600", "SWR on 600 ohm", 2, [](const ModelFigures& f) { return f.feed.swrOn600; }},
    {"sky_share", "radiated to the sky (%)", 1,
     [](const ModelFigures& f) { return 100 * f.power.skyShare; }},
    {"termination_share", "taken by the termination (%)", 1,
     [](const ModelFigures& f) { return 100 * f.power.terminationShare; }},
    {"wire_loss_share", "wire loss (%)", 1, [](const ModelFigures& f) { return 100 * f.power.wireLossShare; }},
    {"ground_loss_share", "ground loss (%)", 1,
     [](const ModelFigures& f) { return 100 * f.power.groundLossShare; }},
};

}  // namespace

std::vector<FigureSpread> figureSpreads(const std::array<const ModelFigures*, 3>& figures) {
    std::vector<FigureSpread> spreads;
    for (const SpreadFigure& figure : spreadFigures) {
        FigureSpread spread{figure.name, figure.label, {}, 0, figure.decimals};
        for (std::size_t n = 0; n < figures.size(); ++n) spread.values[n] = figure.value(*figures[n]);
        const auto [low, high] = std::minmax_element(spread.values.begin(), spread.values.end());
        spread.spread = *high - *low;
        spreads.push_back(spread);
    }
    return spreads;
}

std::string supportedText(double value, double spread, int decimals) {
    if (!(spread > std::pow(10.0, -decimals))) return fixedText(value, decimals);
    const int power = static_cast<int>(std::floor(std::log10(spread)));
    const double step = std::pow(10.0, power);
    return fixedText(std::round(value / step) * step, std::max(0, -power));
}

}  // namespace rhombic
