// The figures are doubles from the engine's output, written with fixed decimals; the
// design's own values keep their stored texts.
#include "calc/commands/model/model_text.hpp"

#include <cmath>
#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/commands/model/path_gains.hpp"
#include "calc/texts.hpp"
#include "export/grounds.hpp"
#include "export/network_lines.hpp"
#include "export/real_text.hpp"
#include "export/screen_lines.hpp"
#include "export/units.hpp"
#include "model/convergence.hpp"
#include "model/verdict.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

std::string text(double value, int decimals) { return fixedText(value, decimals); }

// "752.3 + j12.4 ohm", "752.3 - j12.4 ohm".
std::string impedanceText(std::complex<double> ohm) {
    return text(ohm.real(), 1) + (ohm.imag() < 0 ? " - j" : " + j") +
           text(std::fabs(ohm.imag()), 1) + " ohm";
}

std::string swrText(double swr) { return std::isfinite(swr) ? text(swr, 2) : "infinite"; }
std::string percentText(double share) { return text(100 * share, 1) + " %"; }

// Where the figures come from: the coarse grids, then the second run's windows.
constexpr std::string_view gridLine =
    "Pattern: every 2 deg over the sky and 1 deg over the lobes, refined every 0.25 deg about "
    "the peak, the -3 dB edges and the rear";

std::string lobeText(const Lobe& lobe) {
    return text(lobe.gainDbi, 2) + " dBi at " + text(lobe.direction.elevationDeg, 1) +
           " degrees elevation, azimuth " + signedText(lobe.direction.azimuthDeg, 1);
}

// What each resistor of the screen's network takes at full carrier, and the buildable
// networks for the termination's real share.
std::vector<std::string> resistorLines(const ModelRequest& request, const ModelFigures& figures,
                                       FailureReporter& failures) {
    const ResistorOptions& resistors = *request.resistors;
    const TerminationResult screen = calculateTermination(resistors.pepWatts, resistors.resistorWatts);
    std::vector<std::string> lines{"The termination screen's network for " +
                                   shortestText(resistors.pepWatts) + " W PEP and " +
                                   shortestText(resistors.resistorWatts) + " W resistors:"};
    for (const std::string& line : terminationLines(screen, failures)) lines.push_back(line);
    const double share = figures.power.terminationShare;
    const double pep = static_cast<double>(resistors.pepWatts);
    const ResistorLoad load =
        resistorLoad(share, pep, static_cast<double>(screen.sheet.resistorCount),
                     static_cast<double>(resistors.resistorWatts));
    lines.push_back("At full carrier the termination takes " + percentText(share) + " of " +
                    shortestText(resistors.pepWatts) + " W, " + text(share * pep, 1) +
                    " W: each of the " + resultText(widen(screen.sheet.resistorCount)) +
                    " resistors " + text(load.wattsEach, 2) + " W, " +
                    percentText(load.shareOfRating) + " of its rating");
    if (share > 0) {
        const ModelNetworks built = modelNetworks(resistors, share);
        for (const std::string& line : buildableLines(built.networks, resistors.series,
                                                      built.loadWatts, resistors.resistorWatts)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The convergence table: each figure at the three densities, its spread and the digits
// that supports.
std::vector<std::string> convergenceLines(const FrequencyRuns& row, const ModelFigures& figures) {
    const std::optional<std::vector<FigureSpread>> spreads = spreadsOf(row, figures);
    if (!spreads) return {};
    std::vector<std::string> lines{
        "Convergence: legs of lambda/20, lambda/30 and lambda/40, corners half a leg segment",
        "                                  l/20      l/30      l/40    spread  supported"};
    for (const FigureSpread& spread : *spreads) {
        std::string line = "  " + std::string(spread.label);
        line += std::string(line.size() < 30 ? 30 - line.size() : 1, ' ');
        for (const double value : spread.values) line += rightAligned(text(value, spread.decimals), 10);
        line += rightAligned(text(spread.spread, spread.decimals), 10);
        line += rightAligned(supportedText(spread.values[0], spread.spread, spread.decimals), 11);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// "+8.0", "-8.0", "0.0": an azimuth with its side.
std::string signedText(double value, int decimals) {
    const std::string written = fixedText(value, decimals);
    return value > 0 && written.find_first_not_of("0.") != std::string::npos ? "+" + written
                                                                              : written;
}

// `value` after blanks that make it `width` long, if it is shorter.
std::string rightAligned(const std::string& value, std::size_t width) {
    return std::string(value.size() < width ? width - value.size() : 0, ' ') + value;
}

std::vector<std::string> headLines(const ModelRequest& request, const DesignResult& design) {
    const Worksheet& sheet = designIn(design, request.unit).sheet;
    const std::string unit = " " + std::string(unitWord(request.unit));
    const Single heightM = request.model.heightM.value_or(defaultHeightM);
    const Single height = request.unit == DistanceUnit::Feet ? metresToFeet(heightM) : heightM;
    const std::string rhombus = resultText(widen(sheet.quarterWaves)) +
                                " quarter waves a side, side " +
                                resultText(widen(sheet.sideLengthM)) + unit + ", leg angle " +
                                resultText(widen(sheet.legAngleDeg)) + " degrees";
    std::string first = design.searched
                            ? "Model of the design for " + shortestText(sheet.frequencyMHz) +
                                  " MHz: " + rhombus
                            : "Model of the rhombus as given: " + rhombus + " at " +
                                  shortestText(sheet.frequencyMHz) + " MHz";
    const GroundModel& ground = groundModelOf(request.model.ground.value_or(defaultGround));
    const std::string over = ground.ground == Ground::Free
                                 ? "in free space"
                                 : resultText(widen(height)) + unit + " over " +
                                       std::string(ground.name) + " ground";
    const std::string termination =
        terminated(request) ? "terminated with " + shortestText(terminationOhms) + " ohm"
                            : "unterminated";
    return {first, over + ", " + termination + ", copper wire " +
                       shortestText(request.model.wireDiameterMm.value_or(defaultWireDiameterMm)) +
                       " mm; NEC-2 by nec2c",
            std::string(gridLine)};
}

std::vector<std::string> figureLines(const ModelRequest& request, const FrequencyRuns& row,
                                     const ModelFigures& figures, FailureReporter& failures) {
    std::vector<std::string> lines;
    lines.push_back("At " + shortestText(row.frequencyMHz) + " MHz");
    const Verdict verdict = modelVerdict(figures, VerdictSymbols::Plain);
    lines.push_back("Verdict:            " + verdict.sentence +
                    (verdict.seekBetter
                         ? " " + std::string(seekBetterText) + ": " + std::string(toolName) +
                               " optimize."
                         : ""));
    lines.push_back("Peak gain:          " + lobeText(figures.peak));
    if (figures.split) {
        lines.push_back("                    split beam, the second lobe " +
                        lobeText(figures.lobes.at(1)));
    }
    lines.push_back("On the axis:        " + text(figures.axisAtPeakElevationDbi, 2) +
                    " dBi at the peak's elevation");
    lines.push_back("Elevation deg   on the axis dBi   best dBi   at azimuth deg");
    for (std::size_t shown = 0; shown < request.elevationsDeg.size(); ++shown) {
        const ElevationGain& at = figures.atElevations.at(shown);
        lines.push_back(rightAligned(text(at.elevationDeg, 1), 13) +
                        rightAligned(text(at.axisDbi, 2), 18) +
                        rightAligned(text(at.best.gainDbi, 2), 11) +
                        rightAligned(signedText(at.best.direction.azimuthDeg, 1), 17));
    }
    lines.push_back("Front to back:      " + text(figures.frontToBackDb, 2) +
                    " dB; front to rear " + text(figures.frontToRearDb, 2) + " dB");
    lines.push_back("Beamwidth, -3 dB:   " + text(figures.azimuthBeamwidthDeg, 1) +
                    " degrees in azimuth, " + text(figures.elevationBeamwidthDeg, 1) +
                    " in elevation");
    lines.push_back("Feed impedance:     " + impedanceText(figures.feed.impedanceOhm));
    lines.push_back("SWR:                " + swrText(figures.feed.swrOn600) + " on 600 ohm, " +
                    swrText(figures.feed.swrOn800) + " on 800 ohm; on 50 ohm " +
                    swrText(figures.feed.swrOn50Via12To1) + " through 12:1, " +
                    swrText(figures.feed.swrOn50Via16To1) + " through 16:1");
    const PowerShares& power = figures.power;
    lines.push_back("Power:              sky " + percentText(power.skyShare) + ", termination " +
                    percentText(power.terminationShare) + ", wire loss " +
                    percentText(power.wireLossShare) + ", ground loss " +
                    percentText(power.groundLossShare));
    if (const std::optional<double> average = testAverageDb(row)) {
        lines.push_back("Average-gain test:  " + signedText(*average, 2) +
                        " dB in free space, lossless, summed exactly over the sphere (0 dB "
                        "when accurate; " +
                        (std::fabs(*average) <= averageGainToleranceDb ? "within" : "outside") +
                        " " + text(averageGainToleranceDb, 1) + " dB)");
    }
    for (const std::string& line : convergenceLines(row, figures)) lines.push_back(line);
    if (request.resistors) {
        for (const std::string& line : resistorLines(request, figures, failures)) {
            lines.push_back(line);
        }
    }
    if (const std::optional<PathPlan> path = modelPath(request)) {
        for (const std::string& line : pathGainLines(request, *path, figures)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> bandLines(const std::vector<FrequencyRuns>& rows) {
    std::vector<std::string> lines{
        "     MHz  peak dBi  elev   azim  axis dBi  F/B dB  bw az  bw el    R ohm    X ohm  "
        "SWR 600  term %   sky %"};
    for (const FrequencyRuns& row : rows) {
        std::string line = rightAligned(shortestText(row.frequencyMHz), 8);
        const ModelFigures* figures = std::get_if<ModelFigures>(&row.model->result);
        if (const InvalidModel* invalid = std::get_if<InvalidModel>(&row.model->result)) {
            lines.push_back(line + "  invalid: the check " + std::string(checkName(invalid->check)) +
                            " fails");
            continue;
        }
        if (figures == nullptr) {
            lines.push_back(line + "  no figures: the model did not run");
            continue;
        }
        const auto column = [&line](const std::string& value, std::size_t width) {
            line += rightAligned(value, width);
        };
        column(text(figures->peak.gainDbi, 2), 10);
        column(text(figures->peak.direction.elevationDeg, 1), 6);
        column(signedText(figures->peak.direction.azimuthDeg, 1), 7);
        column(text(figures->axisAtPeakElevationDbi, 2), 10);
        column(text(figures->frontToBackDb, 2), 8);
        column(text(figures->azimuthBeamwidthDeg, 1), 7);
        column(text(figures->elevationBeamwidthDeg, 1), 7);
        column(text(figures->feed.impedanceOhm.real(), 1), 9);
        column(text(figures->feed.impedanceOhm.imag(), 1), 9);
        column(swrText(figures->feed.swrOn600), 9);
        column(text(100 * figures->power.terminationShare, 1), 8);
        column(text(100 * figures->power.skyShare, 1), 8);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace rhombic
