// The figures are doubles from the engine's output, each written by the figures' table with
// the digits its spread supports; the design's own values keep their stored texts.
#include "calc/commands/model/model_text.hpp"

#include <cmath>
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
#include "model/figure_table.hpp"
#include "model/rhombus_goal.hpp"
#include "model/verdict.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

// Fixed decimals chosen by the caller, for numbers that don't go through figureText: the
// convergence columns, the elevation angles and the average-gain test.
std::string text(double value, int decimals) { return fixedText(value, decimals); }

// A figure's text with the digits its spread supports (the run's own, where measured).
class Shown {
public:
    // A null `spreads` means that no spread was measured for these figures, and figureText is
    // handed that null as it is.
    Shown(const ModelFigures& figures, const FigureSpreads* spreads)
        : figures_(figures), spreads_(spreads) {}

    std::string operator()(Figure figure) const { return figureText(figure, figures_, spreads_); }
    // An azimuth with its side: "+8.2", "-8.2", "0.0".
    std::string signedAzimuth(Figure figure) const {
        // The side is judged from the unrounded value, while the digits come from the rounded
        // text; signedText reconciles the two.
        return signedText(describe(figure).value(figures_), (*this)(figure));
    }
    std::string lobe(const Lobe& lobe) const {
        // The figure table reads the lobe from `peak`, so a copy of the figures with `peak`
        // replaced lets the same three peak figures describe another lobe. The spreads stay those
        // of the run, so a second lobe is rounded by the same spreads as the main one. The copy
        // must live as long as the Shown built on it, which only refers to it.
        ModelFigures at = figures_;
        at.peak = lobe;
        const Shown shown(at, spreads_);
        return shown(Figure::PeakGain) + " dBi at " + shown(Figure::PeakElevation) +
               " degrees elevation, azimuth " + shown.signedAzimuth(Figure::PeakAzimuth);
    }
    // "752.3 + j12.4 ohm", "810 - j130 ohm".
    std::string impedance() const {
        // The sign is taken from the written text and moved in front of the j: "-130" loses its
        // first character and becomes " - j130", while "12.4" becomes " + j12.4".
        const std::string reactance = (*this)(Figure::FeedReactance);
        const bool negative = reactance.starts_with('-');
        return (*this)(Figure::FeedResistance) + (negative ? " - j" : " + j") +
               reactance.substr(negative ? 1 : 0) + " ohm";
    }
    std::string percent(Figure figure) const { return (*this)(figure) + " %"; }

private:
    // Both members are borrowed: the figures and the spreads must outlive this object, so callers
    // keep them in locals declared before it.
    const ModelFigures& figures_;
    const FigureSpreads* spreads_;
};

// Where the figures come from: the coarse grids, then the second run's windows.
constexpr std::string_view gridLine =
    "Pattern: every 2 deg over the sky and 1 deg over the lobes, refined every 0.25 deg about "
    "the peak, the -3 dB edges and the rear";

// What each resistor of the screen's network takes at full carrier, and the buildable
// networks for the termination's real share.
std::vector<std::string> resistorLines(const ModelRequest& request, const ModelFigures& figures,
                                       const FigureSpreads* spreads, FailureReporter& failures) {
    // The request must hold resistors here; figureLines checks that before it calls.
    const ResistorOptions& resistors = *request.resistors;
    // The screen works from the PEP and the resistors' watts alone. The share of power that the
    // model found for the termination comes in only below, with the loads and the buildable
    // networks.
    const TerminationResult screen = calculateTermination(resistors.pepWatts, resistors.resistorWatts);
    std::vector<std::string> lines{"The termination screen's network for " +
                                   shortestText(resistors.pepWatts) + " W PEP and " +
                                   shortestText(resistors.resistorWatts) + " W resistors:"};
    for (const std::string& line : terminationLines(screen, failures)) lines.push_back(line);
    const double share = figures.power.terminationShare;
    const TerminationRating rating{static_cast<double>(screen.sheet.resistorCount),
                                   static_cast<double>(resistors.pepWatts),
                                   static_cast<double>(resistors.resistorWatts)};
    // The index picks a row of resistorFigureTable, and the sentence below depends on the table's
    // order: 0 is the watts of the whole termination, 1 the watts of one resistor, 2 the
    // percentage of its rating.
    const auto load = [&](std::size_t which) {
        return resistorText(resistorFigureTable[which], figures.power, rating, spreads);
    };
    lines.push_back("At full carrier the termination takes " +
                    Shown(figures, spreads).percent(Figure::TerminationShare) + " of " +
                    shortestText(resistors.pepWatts) + " W, " + load(0) + " W: each of the " +
                    resultText(widen(screen.sheet.resistorCount)) + " resistors " + load(1) +
                    " W, " + load(2) + " % of its rating");
    // With no power in the termination there is no load to build a network for, so the lines end
    // with the sentence above. A share that is not a number fails this comparison too.
    if (share > 0) {
        const ModelNetworks built = modelNetworks(resistors, share);
        for (const std::string& line : buildableLines(built.networks, resistors.series,
                                                      built.loadWatts, resistors.resistorWatts)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The convergence table: each figure at the three densities and its spread, in the text's
// unit (a share in percent), and the text the spread supports.
std::vector<std::string> convergenceLines(const FigureSpreads& spreads) {
    std::vector<std::string> lines{
        "Convergence: legs of lambda/20, lambda/30 and lambda/40, corners half a leg segment",
        "                                                l/20      l/30      l/40    spread  "
        "supported"};
    for (const FigureSpread& spread : spreads) {
        const FigureDescription& figure = *spread.figure;
        // Shares are stored as fractions and shown in percent: 0.412 is written as 41.2. Values
        // and spread take the same factor, so the columns stay comparable.
        const double scale = figure.digits.unit == FigureUnit::Share ? 100 : 1;
        const int decimals = figure.digits.decimals;
        // Two blanks, and two more for each level of depth, show which figure belongs under which:
        // depth 1 gives four blanks.
        std::string line = std::string(2 + 2 * static_cast<std::size_t>(figure.depth), ' ') +
                           std::string(figure.label);
        // The label is padded to 44 characters, so one of 30 gets 14 blanks. A longer label still
        // gets one blank, which keeps it apart from the numbers but shifts its row to the right;
        // it also keeps the unsigned subtraction from wrapping.
        line += std::string(line.size() < 44 ? 44 - line.size() : 1, ' ');
        for (const double value : spread.values) line += rightAligned(text(scale * value, decimals), 10);
        line += rightAligned(text(scale * spread.spread, decimals), 10);
        // The value and the spread go in unscaled, unlike in the columns before, because
        // figureText is also given the digits' description with its unit; scaling here as well
        // would multiply a share twice. The text is that of the first density's value.
        line += rightAligned(figureText(figure.digits, spread.values[0], spread.spread), 11);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Only a plus is ever added, as a negative number's text already has its minus. The search for a
// character other than "0" and "." keeps the plus off a value that rounds to nothing: 0.04 written
// as "0.0" stays "0.0", while 8.2 becomes "+8.2". A value that is not a number is returned as
// written.
std::string signedText(double value, const std::string& written) {
    return value > 0 && written.find_first_not_of("0.") != std::string::npos ? "+" + written
                                                                              : written;
}

// `value` after blanks that make it `width` long, if it is shorter.
std::string rightAligned(const std::string& value, std::size_t width) {
    // The comparison comes first because the sizes are unsigned: a text longer than `width` would
    // otherwise ask for a huge run of blanks. Such a text is returned whole, never cut, so it
    // pushes the rest of its row to the right.
    return std::string(value.size() < width ? width - value.size() : 0, ' ') + value;
}

std::vector<std::string> headLines(const ModelRequest& request, const DesignResult& design) {
    // The sheet is picked for the unit asked for, so its side is printed with that unit's word and
    // no conversion here.
    const Worksheet& sheet = designIn(design, request.unit).sheet;
    const std::string unit = " " + std::string(unitWord(request.unit));
    const Single heightM = request.model.heightM.value_or(defaultHeightM);
    // The request keeps the height in metres whatever the unit, so it has to be converted here
    // before the unit's word is put after it.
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
    // In free space a height has no meaning, so neither it nor a ground is named.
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
    // Without spreads the convergence table is left out, and the figures are written from a null
    // pointer to them. The optional must stay in place while `shown` is used, since `shown` points
    // into it.
    const std::optional<FigureSpreads> spreads = spreadsOf(row, figures);
    const Shown shown(figures, spreads ? &*spreads : nullptr);
    std::vector<std::string> lines;
    lines.push_back("At " + shortestText(row.frequencyMHz) + " MHz");
    const Verdict verdict = modelVerdict(figures, VerdictSymbols::Plain);
    lines.push_back("Verdict:            " + verdict.sentence +
                    (verdict.seekBetter
                         ? " " + std::string(seekBetterText) + ": " + std::string(toolName) +
                               " optimize."
                         : ""));
    lines.push_back("Peak gain:          " + shown.lobe(figures.peak));
    // A split beam implies at least two lobes; at(1) relies on that.
    if (figures.split) {
        lines.push_back("                    split beam, the second lobe " +
                        shown.lobe(figures.lobes.at(1)));
    }
    lines.push_back("On the axis:        " + shown(Figure::AxisAtPeakElevation) +
                    " dBi at the peak's elevation");
    lines.push_back("Elevation deg   on the axis dBi   best dBi   at azimuth deg");
    // The loop runs over the request's elevations, not over all the rows of atElevations, because
    // the path's modes add their own rows after these. With 3 elevations asked and 2 modes there
    // are 7 rows: 0 to 2 are printed here, 3 to 6 by pathGainLines.
    for (std::size_t at = 0; at < request.elevationsDeg.size(); ++at) {
        const ElevationGain& gain = figures.atElevations.at(at);
        // The index follows the order of elevationFigureTable: 0 the gain on the axis, 1 the best
        // gain, 2 the azimuth of that best gain.
        const auto column = [&gain](std::size_t which) {
            return elevationText(elevationFigureTable[which], gain);
        };
        // The widths 13, 18, 11 and 17 are those of the heading's columns; change the two
        // together.
        lines.push_back(rightAligned(text(gain.elevationDeg, 1), 13) +
                        rightAligned(column(0), 18) + rightAligned(column(1), 11) +
                        rightAligned(signedText(gain.best.direction.azimuthDeg, column(2)), 17));
    }
    lines.push_back("Front to back:      " + shown(Figure::FrontToBack) + " dB; front to rear " +
                    shown(Figure::FrontToRear) + " dB");
    lines.push_back("Beamwidth, -3 dB:   " + shown(Figure::AzimuthBeamwidth) +
                    " degrees in azimuth, " + shown(Figure::ElevationBeamwidth) + " in elevation");
    lines.push_back("Feed impedance:     " + shown.impedance());
    lines.push_back("SWR:                " + shown(Figure::SwrOn600) + " on 600 ohm, " +
                    shown(Figure::SwrOn800) + " on 800 ohm; on 50 ohm " +
                    shown(Figure::SwrOn50Via12To1) + " through 12:1, " +
                    shown(Figure::SwrOn50Via16To1) + " through 16:1");
    lines.push_back("Power:              sky " + shown.percent(Figure::SkyShare) +
                    ", termination " + shown.percent(Figure::TerminationShare) + ", wire loss " +
                    shown.percent(Figure::WireLossShare) + ", ground loss " +
                    shown.percent(Figure::GroundLossShare));
    // The tolerance is held against the unrounded average and its size alone, so an excess and a
    // deficit count alike, and a value just past the limit is "outside" even where its rounded
    // text equals the limit.
    if (const std::optional<double> average = testAverageDb(row)) {
        lines.push_back("Average-gain test:  " + signedText(*average, text(*average, 2)) +
                        " dB in free space, lossless, summed exactly over the sphere (0 dB "
                        "when accurate; " +
                        (std::fabs(*average) <= averageGainToleranceDb ? "within" : "outside") +
                        " " + text(averageGainToleranceDb, 1) + " dB)");
    }
    if (spreads) {
        for (const std::string& line : convergenceLines(*spreads)) lines.push_back(line);
    }
    if (request.resistors) {
        for (const std::string& line :
             resistorLines(request, figures, spreads ? &*spreads : nullptr, failures)) {
            lines.push_back(line);
        }
    }
    // The path's lines need the figures to have been made with the modes' elevations appended;
    // where those rows are absent, pathGainLines writes dashes instead of gains.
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
    // Each row gives exactly one line, whether or not its run gave figures, so no frequency drops
    // out of the table. `row.model` must be set, as it is read without a check.
    for (const FrequencyRuns& row : rows) {
        std::string line = rightAligned(shortestText(row.frequencyMHz), 8);
        const ModelFigures* figures = std::get_if<ModelFigures>(&row.model->result);
        if (const InvalidModel* invalid = std::get_if<InvalidModel>(&row.model->result)) {
            lines.push_back(line + "  invalid: the check " + std::string(checkName(invalid->check)) +
                            " fails");
            continue;
        }
        // Reached when the result is neither figures nor a model the checks refuse, which leaves a
        // run that ended in trouble.
        if (figures == nullptr) {
            lines.push_back(line + "  no figures: the model did not run");
            continue;
        }
        // Appends to the row in place, so the order of the calls below is the order of the
        // columns, and each width has to match the heading: 10 for "  peak dBi", 6 for "  elev"
        // and so on.
        const auto column = [&line](const std::string& value, std::size_t width) {
            line += rightAligned(value, width);
        };
        // Spreads belong to one frequency, so the same figure may show different numbers of digits
        // from row to row.
        const std::optional<FigureSpreads> spreads = spreadsOf(row, *figures);
        const Shown shown(*figures, spreads ? &*spreads : nullptr);
        column(shown(Figure::PeakGain), 10);
        column(shown(Figure::PeakElevation), 6);
        column(shown.signedAzimuth(Figure::PeakAzimuth), 7);
        column(shown(Figure::AxisAtPeakElevation), 10);
        column(shown(Figure::FrontToBack), 8);
        column(shown(Figure::AzimuthBeamwidth), 7);
        column(shown(Figure::ElevationBeamwidth), 7);
        column(shown(Figure::FeedResistance), 9);
        column(shown(Figure::FeedReactance), 9);
        column(shown(Figure::SwrOn600), 9);
        column(shown(Figure::TerminationShare), 8);
        column(shown(Figure::SkyShare), 8);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace rhombic
