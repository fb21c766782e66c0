// The figures of one run, worked out in double from nec2c's printed values (outside the
// calculator's own arithmetic, like the deck they come from).
//
// Where the power goes. NEC's source is 1 V peak, so its currents are peak values and a
// resistance R carrying current I takes |I|^2 R / 2. Its budget splits the input power P_in:
//   structure loss  = the power taken by every load of the deck: the 800 ohm termination and
//                     the copper's conductivity (an LD 5 load on every segment);
//   radiated power  = P_in - structure loss - network loss. Over a real ground this is all
//                     the power that leaves the wires, and part of it never reaches the sky:
//                     the ground absorbs it below the antenna and in the reflection, and the
//                     surface wave that carries some along the ground dies out in it too.
// The pattern (RP's normal mode) is the space wave alone, the field that reaches the sky.
// The pattern's power gain is G = 4 pi r^2 S / P_in, so the power into the upper half-space
// is P_sky = P_in / (4 pi) * integral of G over the hemisphere. Then
//   termination = |I_load|^2 R / 2 on the loaded segment (the segment's copper loss stays
//                 with the wire, NEC adds the two impedances),
//   wire loss   = structure loss - termination,
//   ground loss = radiated power - P_sky,
// and sky + termination + wire + ground + network = P_in. In free space nothing is absorbed:
// the whole radiated power is the sky's, and the integral over the sphere only measures the
// model's accuracy (the average gain, 0 dB for a lossless wire).
//
// One file past 400 lines: every figure rests on the same interpolation of the pattern tables
// and the same power budget, and the validity checks run over them in their order.
#include "model/figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

constexpr double noFieldDb = -999.99;   // what NEC prints where there is no field
// A pattern integral may come out above the radiated power by the model's own error: the
// deck is held to 0.2 dB in its average-gain test, and within that the ground takes nothing.
constexpr double skyToleranceDb = 0.2;
constexpr double degree = std::numbers::pi / 180;
constexpr double walkStepDeg = 0.05;   // the beamwidth search's step between grid points
constexpr double splitDipDb = 3;       // the axis this far below the peak, and
constexpr double mirrorWithinDb = 1;   // the mirror lobe this close to it: a split beam

double powerOf(double db) { return db <= noFieldDb ? 0 : std::pow(10.0, db / 10); }
double dbOf(double power) { return power > 0 ? 10 * std::log10(power) : noFieldDb; }

// -180 < azimuth <= 180.
double wrappedAzimuth(double deg) {
    double wrapped = std::fmod(deg, 360.0);
    if (wrapped > 180) wrapped -= 360;
    if (wrapped <= -180) wrapped += 360;
    return wrapped;
}

bool coversAllRound(const PatternTable& table) {
    return table.phiStepDeg > 0 && table.phiStepDeg * table.phiCount >= 360 - 1e-6;
}

// Where `value` lies on the axis start + step * i (count points): the lower index and the
// fraction toward the next; none outside. A single point holds only itself.
struct Place {
    int index;
    double fraction;
};

std::optional<Place> placeOn(double value, double start, double step, int count) {
    constexpr double slack = 1e-6;
    if (count == 1 || step <= 0) {
        if (std::fabs(value - start) <= slack) return Place{0, 0};
        return std::nullopt;
    }
    const double position = (value - start) / step;
    if (position < -slack || position > count - 1 + slack) return std::nullopt;
    const int index = std::clamp(static_cast<int>(std::floor(position + slack)), 0, count - 1);
    return Place{index, std::clamp(position - index, 0.0, 1.0)};
}

// The phi place, all round when the table is: a phi past the last point interpolates toward
// the first, one turn on.
std::optional<Place> phiPlace(const PatternTable& table, double phiDeg) {
    double offset = std::fmod(phiDeg - table.phiStartDeg, 360.0);
    if (offset < 0) offset += 360;
    if (offset > 360 - 1e-6) offset = 0;
    if (std::optional<Place> place = placeOn(table.phiStartDeg + offset, table.phiStartDeg,
                                             table.phiStepDeg, table.phiCount)) {
        return place;
    }
    if (coversAllRound(table)) {
        const double position = offset / table.phiStepDeg;
        const int index = table.phiCount - 1;
        return Place{index, std::clamp(position - index, 0.0, 1.0)};
    }
    return std::nullopt;
}

std::optional<double> tableGain(const PatternTable& table, double thetaDeg, double phiDeg) {
    const std::optional<Place> theta =
        placeOn(thetaDeg, table.thetaStartDeg, table.thetaStepDeg, table.thetaCount);
    const std::optional<Place> phi = phiPlace(table, phiDeg);
    if (!theta || !phi) return std::nullopt;
    const int t1 = std::min(theta->index + 1, table.thetaCount - 1);
    const int p1 = (phi->index + 1) % table.phiCount;
    const auto power = [&](int t, int p) { return powerOf(table.at(t, p).totalDb); };
    const double low = power(theta->index, phi->index) * (1 - theta->fraction) +
                       power(t1, phi->index) * theta->fraction;
    const double high = power(theta->index, p1) * (1 - theta->fraction) + power(t1, p1) * theta->fraction;
    return dbOf(low * (1 - phi->fraction) + high * phi->fraction);
}

double cellArea(const PatternTable& table) {
    return std::max(table.thetaStepDeg, 1e-3) * std::max(table.phiStepDeg, 1e-3);
}

// The finest phi and theta steps of all tables: the cuts' resolution.
double finestStep(const NecOutput& output, double PatternTable::*step) {
    double finest = 360;
    for (const PatternTable& table : output.patterns) {
        if (table.*step > 0) finest = std::min(finest, table.*step);
    }
    return finest;
}

// An elevation cut's angle (0 at the horizon ahead, 90 overhead, 180 at the horizon behind;
// below 0 and past 180 in free space) as the direction it names.
Direction overTheZenith(double azimuthDeg, double angleDeg) {
    if (angleDeg > 90) return {180 - angleDeg, wrappedAzimuth(azimuthDeg + 180)};
    return {angleDeg, wrappedAzimuth(azimuthDeg)};
}

// From `start` in steps of `step` until the gain falls below `level`: the angle where it
// crosses, between the last two steps; none when the walk reaches `limit` first.
template <typename Gain>
std::optional<double> crossing(Gain gain, double start, double step, double limit, double level) {
    double previousAngle = start;
    double previousGain = gain(start).value_or(noFieldDb);
    for (int n = 1;; ++n) {
        const double angle = start + step * n;
        if ((step > 0 && angle > limit) || (step < 0 && angle < limit)) return std::nullopt;
        const std::optional<double> value = gain(angle);
        if (!value) return std::nullopt;
        if (*value < level) {
            // within the step even where the walk starts below the level (tables that
            // disagree about the peak's direction)
            const double fraction =
                std::clamp((previousGain - level) / (previousGain - *value), 0.0, 1.0);
            return previousAngle + (angle - previousAngle) * fraction;
        }
        previousAngle = angle;
        previousGain = *value;
    }
}

struct SkyIntegral {
    double share;   // P_sky / P_in
};

// The upper half-space (the whole sphere in free space) of the finest table that covers it:
// each theta row weighs the exact solid angle of its band (halfway to its neighbours,
// clipped at the ends), each phi 1/phiCount of the circle; a phi of 360 that repeats 0 is
// left out.
std::optional<SkyIntegral> skyIntegral(const NecOutput& output) {
    const double lastTheta = output.environment == Environment::FreeSpace ? 180 : 90;
    const PatternTable* best = nullptr;
    for (const PatternTable& table : output.patterns) {
        const bool coversTheta = table.thetaCount > 1 && std::fabs(table.thetaStartDeg) < 1e-6 &&
                                 std::fabs(table.thetaDeg(table.thetaCount - 1) - lastTheta) < 1e-6;
        if (coversTheta && coversAllRound(table) && (!best || cellArea(table) < cellArea(*best))) {
            best = &table;
        }
    }
    if (!best) return std::nullopt;
    int phis = best->phiCount;
    if (best->phiStepDeg * (phis - 1) >= 360 - 1e-6) --phis;   // 360 repeats 0
    const double halfStep = best->thetaStepDeg / 2;
    double sum = 0;
    for (int t = 0; t < best->thetaCount; ++t) {
        const double from = std::max(best->thetaDeg(t) - halfStep, 0.0);
        const double to = std::min(best->thetaDeg(t) + halfStep, lastTheta);
        const double band = (std::cos(from * degree) - std::cos(to * degree)) * 2 * std::numbers::pi / phis;
        for (int p = 0; p < phis; ++p) {
            sum += powerOf(best->at(t, p).totalDb) * band;
        }
    }
    return SkyIntegral{sum / (4 * std::numbers::pi)};
}

// The power through the directions of `table`, as a share of the input: each point weighs
// the solid angle of its cell, halfway to its neighbours and no further than the table.
double tableShare(const PatternTable& table) {
    const auto band = [&](int t) {
        const double half = table.thetaStepDeg / 2;
        const double from = std::max(table.thetaDeg(t) - (t > 0 ? half : 0), 0.0);
        const double to = std::min(table.thetaDeg(t) + (t + 1 < table.thetaCount ? half : 0), 180.0);
        return std::cos(from * degree) - std::cos(to * degree);
    };
    const bool allRound = table.phiStepDeg > 0 && table.phiStepDeg * table.phiCount >= 360 - 1e-6;
    double sum = 0;
    for (int p = 0; p < table.phiCount; ++p) {
        double width = table.phiStepDeg;
        if (!allRound && (p == 0 || p + 1 == table.phiCount)) width /= 2;
        if (allRound && table.phiStepDeg * (table.phiCount - 1) >= 360 - 1e-6 &&
            p + 1 == table.phiCount) {
            width = 0;   // 360 repeats 0
        }
        for (int t = 0; t < table.thetaCount; ++t) {
            const double db = table.at(t, p).totalDb;
            if (db > -999) sum += std::pow(10.0, db / 10) * band(t) * width * degree;
        }
    }
    return sum / (4 * std::numbers::pi);
}

std::optional<std::complex<double>> loadCurrent(const NecOutput& output, const TerminationLoad& load) {
    for (const SegmentCurrent& current : output.currents) {
        if (current.tag == load.tag && current.segmentInTag == load.segmentInTag) {
            return current.currentA;
        }
    }
    return std::nullopt;
}

std::string figureText(double value) { return generalText(value, 5); }

// The watts the termination takes, from the current on its segment; 0 for none.
std::variant<double, FigureError> terminationPower(const NecOutput& output,
                                                   const FigureRequest& request) {
    if (!request.termination) return 0.0;
    const std::optional<std::complex<double>> current = loadCurrent(output, *request.termination);
    if (!current) {
        return FigureError{"no current for the termination (tag " +
                           std::to_string(request.termination->tag) + ", segment " +
                           std::to_string(request.termination->segmentInTag) +
                           "): the deck must print the currents"};
    }
    return std::norm(*current) * request.termination->resistanceOhm / 2;
}

InvalidModel invalid(const NecOutput& output, const FigureRequest& request, ValidityCheck check,
                     std::string detail, std::string_view extraRemedy = {}) {
    return InvalidModel{check, std::move(detail), remedyFor(output, request) + std::string(extraRemedy)};
}

// The budget split as the header of this file says, with the sky's part already checked.
PowerShares powerShares(const PowerBudget& budget, double skyW, double terminationW) {
    PowerShares power;
    power.inputW = budget.inputW;
    power.skyW = skyW;
    power.terminationW = terminationW;
    power.wireLossW = budget.structureLossW - terminationW;
    power.groundLossW = budget.radiatedW - skyW;
    power.networkLossW = budget.networkLossW;
    power.skyShare = skyW / budget.inputW;
    power.terminationShare = terminationW / budget.inputW;
    power.wireLossShare = power.wireLossW / budget.inputW;
    power.groundLossShare = power.groundLossW / budget.inputW;
    power.networkLossShare = power.networkLossW / budget.inputW;
    return power;
}

using PowerResult = std::variant<PowerShares, InvalidModel, FigureError>;

// The validity checks in the order of ValidityCheck, and where the input power goes.
PowerResult checkedPower(const NecOutput& output, const FigureRequest& request) {
    const FeedPoint& feed = output.feeds.front();
    const PowerBudget& budget = output.budget;
    if (!(feed.impedanceOhm.real() > 0)) {
        return invalid(output, request, ValidityCheck::FeedResistancePositive,
                       "feed resistance " + figureText(feed.impedanceOhm.real()) + " ohm");
    }
    if (!(budget.efficiencyPercent > 0 && budget.efficiencyPercent <= 100) ||
        !(budget.inputW > 0) || !(budget.radiatedW > 0)) {
        return invalid(output, request, ValidityCheck::EfficiencyWithinRange,
                       "efficiency " + figureText(budget.efficiencyPercent) + " %, input " +
                           figureText(budget.inputW) + " W, radiated " +
                           figureText(budget.radiatedW) + " W");
    }
    const std::variant<double, FigureError> termination = terminationPower(output, request);
    if (const auto* error = std::get_if<FigureError>(&termination)) return *error;
    const double terminationW = std::get<double>(termination);
    if (!(terminationW >= 0) || terminationW > budget.structureLossW) {
        return invalid(output, request, ValidityCheck::TerminationPowerNotNegative,
                       "termination " + figureText(terminationW) + " W, structure loss " +
                           figureText(budget.structureLossW) + " W");
    }
    const bool freeSpace = output.environment == Environment::FreeSpace;
    const std::optional<SkyIntegral> sky = skyIntegral(output);
    if (!sky) {
        return FigureError{freeSpace
                               ? "no pattern table covers the whole sphere (theta 0..180, phi all round)"
                               : "no pattern table covers the sky (theta 0..90, phi all round)"};
    }
    const double skyW = freeSpace ? budget.radiatedW : sky->share * budget.inputW;
    const double mostW = budget.radiatedW * std::pow(10.0, skyToleranceDb / 10);
    if (skyW > mostW) {
        return invalid(output, request, ValidityCheck::SkyPowerWithinRadiated,
                       "sky " + figureText(skyW) + " W, radiated " + figureText(budget.radiatedW) + " W",
                       "; a coarse pattern grid can overstate the sky too");
    }
    // each window of the sky (the fine table over the lobes) within the radiated power too
    for (const PatternTable& table : output.patterns) {
        const double windowW = freeSpace ? 0 : tableShare(table) * budget.inputW;
        if (windowW > mostW) {
            return invalid(output, request, ValidityCheck::SkyPowerWithinRadiated,
                           "the pattern table from theta " + figureText(table.thetaStartDeg) +
                               ", phi " + figureText(table.phiStartDeg) + " alone " +
                               figureText(windowW) + " W, radiated " +
                               figureText(budget.radiatedW) + " W");
        }
    }

    return powerShares(budget, std::min(skyW, budget.radiatedW), terminationW);
}

FeedFigures feedFigures(std::complex<double> impedanceOhm) {
    FeedFigures feed;
    feed.impedanceOhm = impedanceOhm;
    feed.swrOn600 = standingWaveRatio(impedanceOhm, 600);
    feed.swrOn800 = standingWaveRatio(impedanceOhm, 800);
    feed.swrOn50Via12To1 = standingWaveRatio(impedanceOhm / 12.0, 50);
    feed.swrOn50Via16To1 = standingWaveRatio(impedanceOhm / 16.0, 50);
    return feed;
}

// The greatest printed gain; of equal ones the first that NEC printed. None in an empty pattern.
std::optional<Lobe> strongestPrinted(const NecOutput& output) {
    std::optional<Lobe> peak;
    for (const PatternTable& table : output.patterns) {
        for (int p = 0; p < table.phiCount; ++p) {
            for (int t = 0; t < table.thetaCount; ++t) {
                const double gain = table.at(t, p).totalDb;
                if (!peak || gain > peak->gainDbi) {
                    peak = Lobe{gain, {90 - table.thetaDeg(t), wrappedAzimuth(table.phiDeg(p))}};
                }
            }
        }
    }
    return peak;
}

double gainOrNone(const NecOutput& output, Direction direction) {
    return gainAt(output, direction).value_or(noFieldDb);
}

// The peak's lobe, the axis at its elevation, and the mirror lobe where the beam is split.
void findLobes(const NecOutput& output, Lobe found, ModelFigures& figures) {
    figures.peak = found;
    Lobe& peak = figures.peak;
    const double elevation = peak.direction.elevationDeg;
    figures.axisAtPeakElevationDbi = gainOrNone(output, {elevation, 0});
    const double foundAzimuth = peak.direction.azimuthDeg;
    const bool offAxis = std::fabs(foundAzimuth) > 1e-9 && std::fabs(foundAzimuth) < 180 - 1e-9;
    const double mirrorDbi = gainOrNone(output, {elevation, -foundAzimuth});
    figures.split = offAxis && figures.axisAtPeakElevationDbi < peak.gainDbi - splitDipDb &&
                    mirrorDbi >= peak.gainDbi - mirrorWithinDb;
    if (figures.split && mirrorDbi >= peak.gainDbi && foundAzimuth < 0) {
        peak.direction.azimuthDeg = -foundAzimuth;   // of two equal lobes, the one at + first
    }
    figures.lobes.push_back(peak);
    if (figures.split) {
        figures.lobes.push_back({mirrorDbi, {elevation, -peak.direction.azimuthDeg}});
    }
}

// On the axis and the best all round, at each elevation asked for.
std::variant<std::vector<ElevationGain>, FigureError> elevationRows(
    const NecOutput& output, const std::vector<double>& elevationsDeg) {
    std::vector<ElevationGain> rows;
    for (const double wanted : elevationsDeg) {
        ElevationGain row;
        row.elevationDeg = wanted;
        const std::optional<double> axis = gainAt(output, {wanted, 0});
        const std::vector<CutPoint> cut = azimuthCut(output, wanted);
        if (!axis || cut.empty()) {
            return FigureError{"the pattern does not reach elevation " + figureText(wanted) + " deg"};
        }
        row.axisDbi = *axis;
        row.best = {cut.front().gainDbi, {wanted, cut.front().angleDeg}};
        for (const CutPoint& point : cut) {
            if (point.gainDbi > row.best.gainDbi) row.best = {point.gainDbi, {wanted, point.angleDeg}};
        }
        rows.push_back(row);
    }
    return rows;
}

// Front to back: the opposite azimuth at the peak's elevation; front to rear: the strongest
// of the rear half (90..270 from the axis) at that elevation.
void findFrontToBackAndRear(const NecOutput& output, ModelFigures& figures) {
    const Lobe& peak = figures.peak;
    const double elevation = peak.direction.elevationDeg;
    figures.frontToBackDb =
        peak.gainDbi - gainOrNone(output, {elevation, peak.direction.azimuthDeg + 180});
    double rearDbi = noFieldDb;
    const double phiStep = finestStep(output, &PatternTable::phiStepDeg);
    for (double rear = 90; rear <= 270 + 1e-9; rear += phiStep) {
        rearDbi = std::max(rearDbi, gainOrNone(output, {elevation, wrappedAzimuth(rear)}));
    }
    figures.frontToRearDb = peak.gainDbi - rearDbi;
}

// The -3 dB points either side of the peak, in azimuth and over the zenith in elevation.
void findBeamwidths(const NecOutput& output, ModelFigures& figures) {
    const Lobe& peak = figures.peak;
    const double elevation = peak.direction.elevationDeg;
    const double azimuth = peak.direction.azimuthDeg;
    const double level = peak.gainDbi - 3;
    const auto alongAzimuth = [&](double az) { return gainAt(output, {elevation, az}); };
    const std::optional<double> left = crossing(alongAzimuth, azimuth, walkStepDeg, azimuth + 180, level);
    const std::optional<double> right = crossing(alongAzimuth, azimuth, -walkStepDeg, azimuth - 180, level);
    figures.azimuthBeamwidthDeg = left && right ? *left - *right : 360;
    const auto alongElevation = [&](double angle) {
        return gainAt(output, overTheZenith(azimuth, angle));
    };
    const double lowest = output.environment == Environment::FreeSpace ? -90 : 0;
    const std::optional<double> up = crossing(alongElevation, elevation, walkStepDeg, 180 - lowest, level);
    const std::optional<double> down = crossing(alongElevation, elevation, -walkStepDeg, lowest, level);
    figures.elevationBeamwidthDeg = up.value_or(180 - lowest) - down.value_or(lowest);
}

}  // namespace

std::string_view checkName(ValidityCheck check) {
    switch (check) {
        case ValidityCheck::FeedResistancePositive: return "feed resistance > 0";
        case ValidityCheck::EfficiencyWithinRange: return "0 < efficiency <= 100 %";
        case ValidityCheck::TerminationPowerNotNegative:
            return "0 <= termination power <= structure loss";
        case ValidityCheck::SkyPowerWithinRadiated: return "sky power <= radiated power";
    }
    return "";
}

std::string remedyFor(const NecOutput& output, const FigureRequest& request) {
    constexpr double lightSpeed = 299.792458;   // m/us
    const double wavelengthM = lightSpeed / output.frequencyMHz;
    const auto lambdaOver = [wavelengthM](double lengthM) {
        return "lambda/" + std::to_string(static_cast<long>(std::lround(wavelengthM / lengthM)));
    };
    // NEC's thin-wire kernel wants each segment 8 radii long or more
    if (output.shortestSegmentM < 8 * output.thickestRadiusM) {
        return "a thinner wire (--wire-diameter): NEC's thin-wire model wants each segment 8 "
               "times the wire's radius or longer, and the shortest here is " +
               figureText(output.shortestSegmentM / output.thickestRadiusM) + " times";
    }
    if (output.longestSegmentM > wavelengthM / 20 * 1.01) {
        return "finer segmentation: segments of lambda/20 or shorter (the longest here is " +
               lambdaOver(output.longestSegmentM) + ")";
    }
    if (output.shortestSegmentM < 0.4 * output.longestSegmentM) {
        return "the corner wires: keep them within half the legs' segment length or so (" +
               lambdaOver(output.shortestSegmentM) + " beside " +
               lambdaOver(output.longestSegmentM) + " here)";
    }
    if (output.environment == Environment::FiniteGround) {
        return std::string("raise the antenna (more height)") +
               (request.ground == Ground::Poor ? "" : ", or model it over the poor ground") +
               ": NEC's Sommerfeld ground is not to be trusted this low";
    }
    return "finer segmentation of the legs and the corner wires alike: lambda/20 and lambda/40 "
           "do not suffice for this rhombus";
}

std::optional<double> gainAt(const NecOutput& output, Direction direction) {
    const double thetaDeg = 90 - direction.elevationDeg;
    const PatternTable* best = nullptr;
    std::optional<double> gain;
    for (const PatternTable& table : output.patterns) {
        if (best && cellArea(table) >= cellArea(*best)) continue;
        if (std::optional<double> value = tableGain(table, thetaDeg, direction.azimuthDeg)) {
            best = &table;
            gain = value;
        }
    }
    return gain;
}

std::vector<CutPoint> azimuthCut(const NecOutput& output, double elevationDeg) {
    const double step = finestStep(output, &PatternTable::phiStepDeg);
    std::vector<CutPoint> cut;
    const int steps = static_cast<int>(std::lround(360 / step));
    for (int n = 0; n <= steps; ++n) {
        const double azimuth = -180 + step * n;
        if (std::optional<double> gain = gainAt(output, {elevationDeg, azimuth})) {
            cut.push_back({azimuth, *gain});
        }
    }
    return cut;
}

std::vector<CutPoint> elevationCut(const NecOutput& output, double azimuthDeg) {
    const double step = finestStep(output, &PatternTable::thetaStepDeg);
    const bool freeSpace = output.environment == Environment::FreeSpace;
    const double from = freeSpace ? -90 : 0;
    const double to = freeSpace ? 270 : 180;
    std::vector<CutPoint> cut;
    const int steps = static_cast<int>(std::lround((to - from) / step));
    for (int n = 0; n <= steps; ++n) {
        const double angle = from + step * n;
        if (std::optional<double> gain = gainAt(output, overTheZenith(azimuthDeg, angle))) {
            cut.push_back({angle, *gain});
        }
    }
    return cut;
}

std::optional<double> terminationShare(const NecOutput& output, const TerminationLoad& load) {
    const std::optional<std::complex<double>> current = loadCurrent(output, load);
    if (!current || !(output.budget.inputW > 0)) return std::nullopt;
    return std::norm(*current) * load.resistanceOhm / 2 / output.budget.inputW;
}

double standingWaveRatio(std::complex<double> load, double lineOhm) {
    const double reflection = std::abs((load - lineOhm) / (load + lineOhm));
    if (reflection >= 1) return std::numeric_limits<double>::infinity();
    return (1 + reflection) / (1 - reflection);
}

ResistorLoad resistorLoad(double terminationShare, double pepWatts, double resistorCount,
                          double ratingWatts) {
    const double wattsEach = terminationShare * pepWatts / resistorCount;
    return {wattsEach, wattsEach / ratingWatts};
}

FiguresResult modelFigures(const NecOutput& output, const FigureRequest& request) {
    if (output.feeds.empty()) return FigureError{"no source in the output"};
    // The checks, before any figure is worked out.
    PowerResult power = checkedPower(output, request);
    if (auto* problem = std::get_if<InvalidModel>(&power)) return std::move(*problem);
    if (auto* error = std::get_if<FigureError>(&power)) return std::move(*error);

    ModelFigures figures;
    figures.power = std::get<PowerShares>(power);
    figures.feed = feedFigures(output.feeds.front().impedanceOhm);
    const std::optional<Lobe> strongest = strongestPrinted(output);
    if (!strongest) return FigureError{"no pattern value"};
    findLobes(output, *strongest, figures);
    auto rows = elevationRows(output, request.elevationsDeg);
    if (auto* error = std::get_if<FigureError>(&rows)) return std::move(*error);
    figures.atElevations = std::move(std::get<std::vector<ElevationGain>>(rows));
    findFrontToBackAndRear(output, figures);
    findBeamwidths(output, figures);
    return figures;
}

}  // namespace rhombic
