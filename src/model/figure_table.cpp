// The figures' table, and their texts and fields. The usual spreads are those that model
// --convergence measured on two worked designs, rounded up: the table's design for the
// frequency 14.2 MHz on a 150 by 400 m site, and the optimized one for the same site, of
// side 206.63 m and leg angle 29.12 degrees; both at a height of 20 m over average ground.
#include "model/figure_table.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

// The refinement's step: no direction is found finer than this.
constexpr double directionStepDeg = 0.25;

constexpr FigureDigits gainDigits{FigureUnit::Dbi, 2, 0.01, 0};           // nec2c's own 0.01 dB
constexpr FigureDigits directionDigits{FigureUnit::Deg, 2, 0.25, directionStepDeg};
constexpr FigureDigits flagDigits{FigureUnit::Flag, 0, 0, 0};
// The axis in the beam moves as the peak does (0.00 dB on the optimized design); where the
// beam points elsewhere the axis lies on its flank or in the null between two lobes, and
// moves with the segmentation (0.18 dB on the table's design).
constexpr FigureDigits axisDigits{FigureUnit::Dbi, 2, 0.01, 0, 0.2};

}  // namespace

const std::array<FigureDescription, 19> figureTable{{
    {Figure::PeakGain, "peak_dbi", "peak_dbi_spread", "peak gain (dBi)", 0, gainDigits,
     [](const ModelFigures& f) { return f.peak.gainDbi; }},
    {Figure::PeakElevation, "peak_elevation_deg", "peak_elevation_deg_spread",
     "at elevation (deg)", 1, directionDigits,
     [](const ModelFigures& f) { return f.peak.direction.elevationDeg; }},
    {Figure::PeakAzimuth, "peak_azimuth_deg", "peak_azimuth_deg_spread", "at azimuth (deg)", 1,
     directionDigits, [](const ModelFigures& f) { return f.peak.direction.azimuthDeg; }},
    {Figure::Split, "split", "", "beam split in two lobes", 1, flagDigits,
     [](const ModelFigures& f) { return f.split ? 1.0 : 0.0; }},
    {Figure::AxisAtPeakElevation, "axis_at_peak_elevation_dbi",
     "axis_at_peak_elevation_dbi_spread", "on the axis at the peak elevation (dBi)", 0,
     axisDigits, [](const ModelFigures& f) { return f.axisAtPeakElevationDbi; }},
    // The back is a null, and the null moves with the segmentation: spreads up to 2.3 dB
    {Figure::FrontToBack, "front_to_back_db", "front_to_back_db_spread", "front-to-back (dB)", 0,
     {FigureUnit::Db, 2, 3, 0}, [](const ModelFigures& f) { return f.frontToBackDb; }},
    {Figure::FrontToRear, "front_to_rear_db", "front_to_rear_db_spread", "front-to-rear (dB)", 0,
     {FigureUnit::Db, 2, 0.03, 0}, [](const ModelFigures& f) { return f.frontToRearDb; }},
    {Figure::AzimuthBeamwidth, "beamwidth_azimuth_deg", "beamwidth_azimuth_deg_spread",
     "-3 dB beamwidth in azimuth (deg)", 0, {FigureUnit::Deg, 1, 0.07, 0},
     [](const ModelFigures& f) { return f.azimuthBeamwidthDeg; }},
    {Figure::ElevationBeamwidth, "beamwidth_elevation_deg", "beamwidth_elevation_deg_spread",
     "-3 dB beamwidth in elevation (deg)", 0, {FigureUnit::Deg, 1, 0.02, 0},
     [](const ModelFigures& f) { return f.elevationBeamwidthDeg; }},
    // The feed is what the segmentation moves most: R spreads 22 and 45 ohm, X 45 and 52
    {Figure::FeedResistance, "feed_resistance_ohm", "feed_resistance_ohm_spread",
     "feed resistance (ohm)", 0, {FigureUnit::Ohm, 1, 50, 0},
     [](const ModelFigures& f) { return f.feed.impedanceOhm.real(); }},
    {Figure::FeedReactance, "feed_reactance_ohm", "feed_reactance_ohm_spread",
     "feed reactance (ohm)", 0, {FigureUnit::Ohm, 1, 60, 0},
     [](const ModelFigures& f) { return f.feed.impedanceOhm.imag(); }},
    {Figure::SwrOn600, "swr_600", "swr_600_spread", "SWR on 600 ohm", 0,
     {FigureUnit::Swr, 2, 0.03, 0}, [](const ModelFigures& f) { return f.feed.swrOn600; }},
    // Spreads of 0.07 and 0.099: the feed's resistance lies near 800 ohm, so on that line
    // the reactance, which the segmentation moves most, sets the SWR
    {Figure::SwrOn800, "swr_800", "swr_800_spread", "SWR on 800 ohm", 0,
     {FigureUnit::Swr, 2, 0.1, 0}, [](const ModelFigures& f) { return f.feed.swrOn800; }},
    {Figure::SwrOn50Via12To1, "swr_50_via_12_to_1", "swr_50_via_12_to_1_spread",
     "SWR on 50 ohm via 12:1", 0, {FigureUnit::Swr, 2, 0.03, 0},
     [](const ModelFigures& f) { return f.feed.swrOn50Via12To1; }},
    {Figure::SwrOn50Via16To1, "swr_50_via_16_to_1", "swr_50_via_16_to_1_spread",
     "SWR on 50 ohm via 16:1", 0, {FigureUnit::Swr, 2, 0.1, 0},
     [](const ModelFigures& f) { return f.feed.swrOn50Via16To1; }},
    {Figure::SkyShare, "sky_share", "sky_share_spread", "radiated to the sky (%)", 0,
     {FigureUnit::Share, 1, 0.001, 0}, [](const ModelFigures& f) { return f.power.skyShare; }},
    {Figure::TerminationShare, "termination_share", "termination_share_spread",
     "taken by the termination (%)", 0, {FigureUnit::Share, 1, 0.002, 0},
     [](const ModelFigures& f) { return f.power.terminationShare; }},
    {Figure::WireLossShare, "wire_loss_share", "wire_loss_share_spread", "wire loss (%)", 0,
     {FigureUnit::Share, 1, 0.0003, 0},
     [](const ModelFigures& f) { return f.power.wireLossShare; }},
    {Figure::GroundLossShare, "ground_loss_share", "ground_loss_share_spread", "ground loss (%)",
     0, {FigureUnit::Share, 1, 0.002, 0},
     [](const ModelFigures& f) { return f.power.groundLossShare; }},
}};

// The gains at an elevation move as the axis gain and the peak do; their azimuth is a
// direction of the grid, found no finer than its step.
const std::array<ElevationFigureDescription, 3> elevationFigureTable{{
    {"axis_dbi", "axis_at_{}_dbi", "on the axis at {} deg (dBi)", 0, axisDigits,
     [](const ElevationGain& e) { return e.axisDbi; }},
    {"best_dbi", "best_at_{}_dbi", "best at {} deg (dBi)", 1, gainDigits,
     [](const ElevationGain& e) { return e.best.gainDbi; }},
    {"best_azimuth_deg", "best_at_{}_azimuth_deg", "at azimuth (deg)", 2,
     {FigureUnit::Deg, 1, 0, 0}, [](const ElevationGain& e) { return e.best.direction.azimuthDeg; }},
}};

// Each moves with the termination's share, so its digits are the share's (resistorText).
const std::array<ResistorFigureDescription, 3> resistorFigureTable{{
    {"termination_w", "the termination at full carrier (W)", 0, {FigureUnit::Watts, 1, 0, 0},
     [](const PowerShares& p, const TerminationRating& r) { return p.terminationShare * r.pepWatts; }},
    {"watts_each", "each resistor at full carrier (W)", 1, {FigureUnit::Watts, 2, 0, 0},
     [](const PowerShares& p, const TerminationRating& r) {
         return resistorLoad(p.terminationShare, r.pepWatts, r.count, r.ratingWatts).wattsEach;
     }},
    {"rating_share_each", "of its rating (%)", 2, {FigureUnit::Share, 1, 0, 0},
     [](const PowerShares& p, const TerminationRating& r) {
         return resistorLoad(p.terminationShare, r.pepWatts, r.count, r.ratingWatts).shareOfRating;
     }},
}};

const FigureDescription& describe(Figure figure) {
    const FigureDescription& description = figureTable[static_cast<std::size_t>(figure)];
    assert(description.figure == figure);   // the table in the enumeration's order
    return description;
}

std::string atElevation(std::string_view pattern, std::string_view elevation) {
    std::string text(pattern);
    if (const std::size_t at = text.find("{}"); at != std::string::npos) {
        text.replace(at, 2, elevation);
    }
    return text;
}

std::optional<double> spreadOf(const FigureSpreads* spreads, Figure figure) {
    if (spreads == nullptr) return std::nullopt;
    for (const FigureSpread& spread : *spreads) {
        if (spread.figure->figure == figure) return spread.spread;
    }
    return std::nullopt;
}

std::string supportedText(double value, double spread, int decimals) {
    if (!(spread > std::pow(10.0, -decimals))) return fixedText(value, decimals);
    const int power = static_cast<int>(std::floor(std::log10(spread)));
    if (power <= 0) return fixedText(value, -power);   // to a decimal, as fixedText rounds
    const double step = std::pow(10.0, power);
    return fixedText(std::round(value / step) * step, 0);
}

std::string figureText(const FigureDigits& digits, double value, std::optional<double> spread,
                       bool offBeam) {
    if (digits.unit == FigureUnit::Flag) return value != 0 ? "yes" : "no";
    if (!std::isfinite(value)) return "infinite";
    const double scale = digits.unit == FigureUnit::Share ? 100 : 1;
    const double usual = offBeam && digits.offBeamSpread > 0 ? digits.offBeamSpread : digits.usualSpread;
    const double supported = std::max(spread.value_or(usual), digits.resolution);
    return supportedText(scale * value, scale * supported, digits.decimals);
}

std::string figureText(Figure figure, const ModelFigures& figures, const FigureSpreads* spreads) {
    const FigureDescription& description = describe(figure);
    // the axis gain at the peak's elevation is off the beam where the peak is off the axis
    const bool offBeam = figure == Figure::AxisAtPeakElevation && figures.peak.direction.azimuthDeg != 0;
    return figureText(description.digits, description.value(figures), spreadOf(spreads, figure),
                      offBeam);
}

std::string elevationText(const ElevationFigureDescription& description, const ElevationGain& gain) {
    return figureText(description.digits, description.value(gain), std::nullopt,
                      gain.best.direction.azimuthDeg != 0);
}

std::string resistorText(const ResistorFigureDescription& description, const PowerShares& power,
                         const TerminationRating& rating, const FigureSpreads* spreads) {
    const double share = spreadOf(spreads, Figure::TerminationShare)
                             .value_or(describe(Figure::TerminationShare).digits.usualSpread);
    PowerShares moved = power;
    moved.terminationShare += share;
    const double value = description.value(power, rating);
    return figureText(description.digits, value,
                      std::fabs(description.value(moved, rating) - value));
}

RecordField figureField(std::string_view name, FigureUnit unit, std::optional<double> value,
                        int significant) {
    if (!value || !std::isfinite(*value)) return noNumber(name);
    if (unit == FigureUnit::Flag) return {name, RecordField::Kind::Flag, *value != 0 ? "true" : "false"};
    return {name, RecordField::Kind::Number, generalText(*value, significant)};
}

Record figureRecord(const ModelFigures* figures, const FigureSpreads* spreads, int significant) {
    Record record;
    for (const FigureDescription& description : figureTable) {
        record.push_back(figureField(description.name, description.digits.unit,
                                     figures != nullptr
                                         ? std::optional(description.value(*figures))
                                         : std::nullopt,
                                     significant));
        if (const std::optional<double> spread = spreadOf(spreads, description.figure)) {
            record.push_back({description.spreadName, RecordField::Kind::Number,
                              generalText(*spread, significant)});
        }
    }
    return record;
}

Record elevationRecord(std::string_view elevationText, const ElevationGain* gain,
                       int significant) {
    Record record{{"elevation_deg", RecordField::Kind::Number, std::string(elevationText)}};
    for (const ElevationFigureDescription& description : elevationFigureTable) {
        record.push_back(figureField(description.name, description.digits.unit,
                                     gain != nullptr ? std::optional(description.value(*gain))
                                                     : std::nullopt,
                                     significant));
    }
    return record;
}

Record resistorRecord(const PowerShares* power, const TerminationRating& rating,
                      int significant) {
    Record record;
    for (const ResistorFigureDescription& description : resistorFigureTable) {
        record.push_back(figureField(description.name, description.digits.unit,
                                     power != nullptr
                                         ? std::optional(description.value(*power, rating))
                                         : std::nullopt,
                                     significant));
    }
    return record;
}

Record figureTexts(const ModelFigures& figures, const FigureSpreads* spreads) {
    Record record;
    for (const FigureDescription& description : figureTable) {
        record.push_back({description.name, RecordField::Kind::Word,
                          figureText(description.figure, figures, spreads)});
    }
    return record;
}

Record elevationTexts(const ElevationGain& gain) {
    Record record;
    for (const ElevationFigureDescription& description : elevationFigureTable) {
        record.push_back({description.name, RecordField::Kind::Word, elevationText(description, gain)});
    }
    return record;
}

Record resistorTexts(const PowerShares& power, const TerminationRating& rating,
                     const FigureSpreads* spreads) {
    Record record;
    for (const ResistorFigureDescription& description : resistorFigureTable) {
        record.push_back({description.name, RecordField::Kind::Word,
                          resistorText(description, power, rating, spreads)});
    }
    return record;
}

}  // namespace rhombic
