// The model commands: a deck for each frequency (the design's own, or the built antenna's
// band), the runs, the checks' verdicts, and the figures as text, JSON or CSV, or the
// pattern as CSV or SVG. The figures are doubles from the engine's output, written with
// fixed decimals; the design's own values keep their stored texts.
#include "calc/model_command.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <complex>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/model_runs.hpp"
#include "calc/path_gains.hpp"
#include "calc/texts.hpp"
#include "export/calculation.hpp"
#include "export/grounds.hpp"
#include "export/nec_deck.hpp"
#include "export/network_lines.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "export/screen_lines.hpp"
#include "export/units.hpp"
#include "model/figures.hpp"
#include "model/pattern_plot.hpp"
#include "termination/buildable_network.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

constexpr int listedNetworks = 3;   // the buildable networks a model shows
constexpr double averageGainToleranceDb = 0.2;
constexpr std::string_view installHint =
    "install it (Debian and Ubuntu: apt-get install nec2c), or name it with --engine PATH";

// One frequency's runs: the model's, and the average-gain test's with --check.
struct FrequencyRuns {
    Single frequencyMHz;
    // Both pointers reach into the vector of runs that byFrequency was given, so that vector must
    // outlive the rows and must not grow or be moved from while they are in use.
    const ModelRun* model;
    const ModelRun* test;   // none without --check
};

std::string text(double value, int decimals) { return fixedText(value, decimals); }

// "+8.0", "-8.0", "0.0": an azimuth with its side.
std::string signedText(double value, int decimals) {
    const std::string written = fixedText(value, decimals);
    // The plus sign depends on the rounded text as well as the value: 0.04 at one decimal is
    // written "0.0", has no digit other than zero, and gets no sign.
    return value > 0 && written.find_first_not_of("0.") != std::string::npos ? "+" + written
                                                                              : written;
}

// "752.3 + j12.4 ohm", "752.3 - j12.4 ohm".
std::string impedanceText(std::complex<double> ohm) {
    // The sign of the reactance goes before the j and its size follows through fabs; otherwise a
    // negative one would show its minus twice.
    return text(ohm.real(), 1) + (ohm.imag() < 0 ? " - j" : " + j") +
           text(std::fabs(ohm.imag()), 1) + " ohm";
}

// `value` after blanks that make it `width` long, if it is shorter.
std::string rightAligned(const std::string& value, std::size_t width) {
    // The comparison comes first because the sizes are unsigned: subtracting a longer text from
    // `width` would wrap to a huge count. A text that is too long is kept whole and pushes the
    // columns after it to the right.
    return std::string(value.size() < width ? width - value.size() : 0, ' ') + value;
}

std::string swrText(double swr) { return std::isfinite(swr) ? text(swr, 2) : "infinite"; }
// Takes a share as a fraction of one: 0.253 gives "25.3 %".
std::string percentText(double share) { return text(100 * share, 1) + " %"; }

DesignResult requestedDesign(const Request& request) {
    // A positive side means that the rhombus was given, so it is calculated as it stands, with its
    // leg angle. Otherwise the design is searched for within the site's greatest width and length.
    if (request.sideM > 0) {
        return calculateGivenRhombus(request.frequencyMHz, request.sideM, request.legAngleDeg);
    }
    return calculateDesign(request.frequencyMHz, request.maxWidthM, request.maxLengthM);
}

std::vector<Single> modelFrequencies(const Request& request) {
    // Without a band the result is the design's one frequency, so the list is never empty, and the
    // callers tell a band by its having more than one row.
    if (request.frequencies.empty()) return {request.frequencyMHz};
    return request.frequencies;
}

// An antenna is terminated unless the request says otherwise. The decks' load and the heading both
// ask here, so they cannot disagree.
bool terminated(const Request& request) { return request.model.terminated.value_or(true); }

// The decks in the order of the runs: for each frequency the model's, then the test's.
std::vector<ModelDeck> modelDecks(const Request& request, const DesignResult& design,
                                  std::string_view version) {
    // Built once and copied into the entry of each model deck, so every frequency of a band is
    // asked for the same figures.
    FigureRequest figures;
    if (terminated(request)) {
        figures.termination = TerminationLoad{4, 1, static_cast<double>(terminationOhms)};
    }
    // Drops whatever elevations a FigureRequest starts with, so that the list begins with the
    // request's own.
    figures.elevationsDeg.clear();
    // The request's elevations must stay first and in their order: figureLines and elevationsField
    // read the results by the same index, and stop at the request's count.
    for (const Single elevation : request.elevationsDeg) {
        figures.elevationsDeg.push_back(static_cast<double>(elevation));
    }
    if (const std::optional<PathPlan> path = modelPath(request)) {   // the modes' after them
        for (const double elevation : pathModeElevations(request, *path)) {
            figures.elevationsDeg.push_back(elevation);
        }
    }
    std::vector<ModelDeck> decks;
    for (const Single frequency : modelFrequencies(request)) {
        ModelOptions options = request.model;
        // The option is set just for a frequency other than the design's; at the design's own, the
        // deck is made from the request's options unchanged.
        if (frequency != design.sheet.frequencyMHz) options.frequencyMHz = frequency;
        decks.push_back({frequency, necDeck(design, options, version, DeckPurpose::Figures),
                         figures});
        // The test's deck must directly follow its model's, since byFrequency pairs the runs by
        // position. It gets a default FigureRequest, without the termination load or the
        // elevations asked for.
        if (request.check) {
            decks.push_back({frequency,
                             necDeck(design, options, version, DeckPurpose::AverageGainTest),
                             FigureRequest{}});
        }
    }
    return decks;
}

std::vector<FrequencyRuns> byFrequency(const Request& request, const std::vector<ModelRun>& runs) {
    std::vector<FrequencyRuns> rows;
    // With --check the runs lie in pairs, so three frequencies give six runs and the rows start at
    // 0, 2 and 4. Precondition: `runs` has one entry for each deck of modelDecks, in the same
    // order, and `request` is the one the decks were made from; otherwise `at + 1` could pass the
    // end.
    const std::size_t step = request.check ? 2 : 1;
    for (std::size_t at = 0; at < runs.size(); at += step) {
        rows.push_back({runs[at].frequencyMHz, &runs[at], request.check ? &runs[at + 1] : nullptr});
    }
    return rows;
}

// The lines naming the rhombus and what it stands over.
std::vector<std::string> headLines(const Request& request, const DesignResult& design) {
    // The sheet is taken in the request's unit, so its side can be printed beside the unit's word
    // without a further conversion.
    const Worksheet& sheet = designIn(design, request.unit).sheet;
    const std::string unit = " " + std::string(unitWord(request.unit));
    const Single heightM = request.model.heightM.value_or(defaultHeightM);
    // The height is held in metres in the model's options, not on the sheet, so it needs its own
    // conversion for the heading.
    const Single height = request.unit == DistanceUnit::Feet ? metresToFeet(heightM) : heightM;
    const std::string rhombus = resultText(widen(sheet.quarterWaves)) +
                                " quarter waves a side, side " +
                                resultText(widen(sheet.sideLengthM)) + unit + ", leg angle " +
                                resultText(widen(sheet.legAngleDeg)) + " degrees";
    // A searched design is named by the frequency it was searched for; a given rhombus is
    // described first, with the frequency it is calculated at after it.
    std::string first = design.searched
                            ? "Model of the design for " + shortestText(sheet.frequencyMHz) +
                                  " MHz: " + rhombus
                            : "Model of the rhombus as given: " + rhombus + " at " +
                                  shortestText(sheet.frequencyMHz) + " MHz";
    const GroundModel& ground = groundModelOf(request.model.ground.value_or(defaultGround));
    // In free space there is nothing to stand over, so the height is left out of the line.
    const std::string over = ground.ground == Ground::Free
                                 ? "in free space"
                                 : resultText(widen(height)) + unit + " over " +
                                       std::string(ground.name) + " ground";
    const std::string termination =
        terminated(request) ? "terminated with " + shortestText(terminationOhms) + " ohm"
                            : "unterminated";
    return {first, over + ", " + termination + ", copper wire " +
                       shortestText(request.model.wireDiameterMm.value_or(defaultWireDiameterMm)) +
                       " mm; NEC-2 by nec2c"};
}

// Gives a text like "12.34 dBi at 14.0 degrees elevation, azimuth +8.0". The peak and the second
// lobe both use it, so their lines read alike.
std::string lobeText(const Lobe& lobe) {
    return text(lobe.gainDbi, 2) + " dBi at " + text(lobe.direction.elevationDeg, 1) +
           " degrees elevation, azimuth " + signedText(lobe.direction.azimuthDeg, 1);
}

// The buildable networks for what the termination takes of the PEP by the model's share.
struct ModelNetworks {
    // Kept beside the networks so that the lines can quote the very load the networks were chosen
    // for.
    Single loadWatts;
    std::vector<BuildableNetwork> networks;
};

ModelNetworks modelNetworks(const Request& request, double terminationShare) {
    // The share is a fraction of the PEP: 0.35 of 1500 W makes a load of 525 W. The product is
    // formed as a double and stored as a Single, the type the network search is given.
    const Single loadWatts = storeSingle(
        Extended::fromDouble(terminationShare * static_cast<double>(request.pepWatts)),
        CheckSite::ModelTerminationWatts);
    return {loadWatts, buildableNetworks(terminationOhms, loadWatts, request.resistorWatts,
                                         request.series, listedNetworks)};
}

// What each resistor of the screen's network takes at full carrier, and the buildable
// networks for the termination's real share.
std::vector<std::string> resistorLines(const Request& request, const ModelFigures& figures,
                                       FailureReporter& failures) {
    // The termination screen's own calculation, from the PEP and the resistors' rating alone. The
    // model's share comes in further down, so the lines show first the rule's network and then
    // what the modelled antenna asks of it.
    const TerminationResult screen = calculateTermination(request.pepWatts, request.resistorWatts);
    std::vector<std::string> lines{"The termination screen's network for " +
                                   shortestText(request.pepWatts) + " W PEP and " +
                                   shortestText(request.resistorWatts) + " W resistors:"};
    for (const std::string& line : terminationLines(screen, failures)) lines.push_back(line);
    const double share = figures.power.terminationShare;
    const double pep = static_cast<double>(request.pepWatts);
    // The count is that of the screen's network just listed, so the watts for each resistor belong
    // to that network and not to the buildable ones that follow.
    const ResistorLoad load =
        resistorLoad(share, pep, static_cast<double>(screen.sheet.resistorCount),
                     static_cast<double>(request.resistorWatts));
    lines.push_back("At full carrier the termination takes " + percentText(share) + " of " +
                    shortestText(request.pepWatts) + " W, " + text(share * pep, 1) +
                    " W: each of the " + resultText(widen(screen.sheet.resistorCount)) +
                    " resistors " + text(load.wattsEach, 2) + " W, " +
                    percentText(load.shareOfRating) + " of its rating");
    // A termination that takes nothing gives no load to choose networks for, so the listing ends
    // with the line above. addResistorFields keeps the same rule.
    if (share > 0) {
        const ModelNetworks built = modelNetworks(request, share);
        for (const std::string& line : buildableLines(built.networks, request.series,
                                                      built.loadWatts, request.resistorWatts)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The readable summary of one frequency's figures.
std::vector<std::string> figureLines(const Request& request, const FrequencyRuns& row,
                                     const ModelFigures& figures, FailureReporter& failures) {
    std::vector<std::string> lines;
    lines.push_back("At " + shortestText(row.frequencyMHz) + " MHz");
    lines.push_back("Peak gain:          " + lobeText(figures.peak));
    // A split beam must come with at least two lobes, the second at index 1; at() throws if it
    // does not.
    if (figures.split) {
        lines.push_back("                    split beam, the second lobe " +
                        lobeText(figures.lobes.at(1)));
    }
    lines.push_back("On the axis:        " + text(figures.axisAtPeakElevationDbi, 2) +
                    " dBi at the peak's elevation");
    lines.push_back("Elevation deg   on the axis dBi   best dBi   at azimuth deg");
    // The loop runs to the request's count, not to that of the figures: the elevations of the
    // path's modes follow in the same list and belong to the path's lines at the end.
    for (std::size_t shown = 0; shown < request.elevationsDeg.size(); ++shown) {
        const ElevationGain& at = figures.atElevations.at(shown);
        // The widths 13, 18, 11 and 17 are those of the headings above with the blanks before
        // them, so each number ends under the last letter of its heading. Change a heading and its
        // width together.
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
    // The line is left out when there is no test run, no output from it, or no average gain to be
    // had from that output.
    if (row.test != nullptr && row.test->output) {
        if (const std::optional<double> average = averageGainDb(*row.test->output)) {
            lines.push_back("Average-gain test:  " + signedText(*average, 2) +
                            " dB in free space, lossless (0 dB when accurate; " +
                            (std::fabs(*average) <= averageGainToleranceDb ? "within"
                                                                           : "outside") +
                            " 0.2 dB)");
        }
    }
    // The termination screen's part appears just when the request gave resistors; modelOutput
    // makes the same test for JSON.
    if (request.resistorsGiven) {
        for (const std::string& line : resistorLines(request, figures, failures)) {
            lines.push_back(line);
        }
    }
    // The path comes last and reads the figures at the elevations that modelDecks added after the
    // request's own.
    if (const std::optional<PathPlan> path = modelPath(request)) {
        for (const std::string& line : pathGainLines(request, *path, figures)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The band view: one row a frequency.
std::vector<std::string> bandLines(const std::vector<FrequencyRuns>& rows) {
    // The heading fixes the widths used below: 8, 10, 6, 7, 10, 8, 7, 7, 9, 9, 9, 8 and 8, which
    // make 106 characters. A column added or widened must change in both places.
    std::vector<std::string> lines{
        "     MHz  peak dBi  elev   azim  axis dBi  F/B dB  bw az  bw el    R ohm    X ohm  "
        "SWR 600  term %   sky %"};
    for (const FrequencyRuns& row : rows) {
        std::string line = rightAligned(shortestText(row.frequencyMHz), 8);
        const ModelFigures* figures = std::get_if<ModelFigures>(&row.model->result);
        // A frequency without figures keeps its row, with the reason in place of the numbers, so
        // the table still shows each frequency of the band in order.
        if (figures == nullptr) {
            lines.push_back(line + "  no figures: the model is invalid or did not run");
            continue;
        }
        // Appends to `line` by reference, so the order of the calls is the order of the columns.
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
        // The heading already has the percent sign, so the share is multiplied by 100 here rather
        // than passed through percentText.
        column(text(100 * figures->power.terminationShare, 1), 8);
        column(text(100 * figures->power.skyShare, 1), 8);
        lines.push_back(line);
    }
    return lines;
}

// A figure in a record: its text to 6 significant digits; none where there are no figures
// or the value is not finite (an infinite SWR).
RecordField figureField(std::string_view name, const ModelFigures* figures, double value) {
    // The test for figures comes first, so a caller without them may pass any number as `value`:
    // it is not written. The field itself stays in the record under its name.
    if (figures == nullptr || !std::isfinite(value)) return noNumber(name);
    return {name, RecordField::Kind::Number, generalText(value, 6)};
}

// The design the model was built from, as a group: the searched design's record, or the
// given rhombus's.
RecordField designField(const Request& request, const DesignResult& design) {
    // Both forms go under the one name "design", and both are taken in the request's unit.
    return recordGroup("design",
                       design.searched
                           ? designRecord(designIn(design, request.unit), request.unit)
                           : givenRhombusRecord(designIn(design, request.unit), request.unit));
}

// The run's verdict: "valid", and the check that failed (none when the model is valid or
// did not run).
Record verdictFields(const ModelRun& run) {
    // A run's result holds figures, an invalid model or a trouble, and at most one of these
    // pointers is set. With a trouble both are null: "valid" is false and "failed_check" has no
    // value, which tells it from a failed check.
    const ModelFigures* f = std::get_if<ModelFigures>(&run.result);
    const InvalidModel* invalid = std::get_if<InvalidModel>(&run.result);
    return {
        {"valid", RecordField::Kind::Flag, f != nullptr ? "true" : "false"},
        invalid != nullptr ? RecordField{"failed_check", RecordField::Kind::Word,
                                         std::string(checkName(invalid->check))}
                           : noNumber("failed_check"),
    };
}

// The figures of one frequency, from the peak to the power shares; each none without `f`.
Record modelFigureFields(const ModelFigures* f) {
    // `value` is called only when there are figures, so the accessors below may take a reference
    // without a test. The 0.0 used otherwise does not reach the record, as figureField turns it
    // into a field without a value.
    const auto field = [f](std::string_view name, auto value) {
        return figureField(name, f, f != nullptr ? value(*f) : 0.0);
    };
    // The names and their order do not depend on `f`. This lets a band's CSV put rows with and
    // without figures under one header.
    return {
        field("peak_dbi", [](const ModelFigures& m) { return m.peak.gainDbi; }),
        field("peak_elevation_deg",
              [](const ModelFigures& m) { return m.peak.direction.elevationDeg; }),
        field("peak_azimuth_deg",
              [](const ModelFigures& m) { return m.peak.direction.azimuthDeg; }),
        f != nullptr ? RecordField{"split", RecordField::Kind::Flag, f->split ? "true" : "false"}
                     : noNumber("split"),
        field("axis_at_peak_elevation_dbi",
              [](const ModelFigures& m) { return m.axisAtPeakElevationDbi; }),
        field("front_to_back_db", [](const ModelFigures& m) { return m.frontToBackDb; }),
        field("front_to_rear_db", [](const ModelFigures& m) { return m.frontToRearDb; }),
        field("beamwidth_azimuth_deg", [](const ModelFigures& m) { return m.azimuthBeamwidthDeg; }),
        field("beamwidth_elevation_deg",
              [](const ModelFigures& m) { return m.elevationBeamwidthDeg; }),
        field("feed_resistance_ohm",
              [](const ModelFigures& m) { return m.feed.impedanceOhm.real(); }),
        field("feed_reactance_ohm",
              [](const ModelFigures& m) { return m.feed.impedanceOhm.imag(); }),
        field("swr_600", [](const ModelFigures& m) { return m.feed.swrOn600; }),
        field("swr_800", [](const ModelFigures& m) { return m.feed.swrOn800; }),
        field("swr_50_via_12_to_1", [](const ModelFigures& m) { return m.feed.swrOn50Via12To1; }),
        field("swr_50_via_16_to_1", [](const ModelFigures& m) { return m.feed.swrOn50Via16To1; }),
        field("sky_share", [](const ModelFigures& m) { return m.power.skyShare; }),
        field("termination_share", [](const ModelFigures& m) { return m.power.terminationShare; }),
        field("wire_loss_share", [](const ModelFigures& m) { return m.power.wireLossShare; }),
        field("ground_loss_share", [](const ModelFigures& m) { return m.power.groundLossShare; }),
    };
}

// The gains at each elevation asked for, as a list; each gain none without `f`.
RecordField elevationsField(const Request& request, const ModelFigures* f) {
    std::vector<Record> elevations;
    // Goes by the request's list, so a run without figures still lists each elevation asked for,
    // with its gains empty, and the elevations added for the path's modes stay out.
    for (std::size_t at = 0; at < request.elevationsDeg.size(); ++at) {
        // The gain is looked up only with figures at hand and an index inside their list; without
        // figures the 0.0 is dropped by figureField.
        const auto gain = [&](auto value) {
            return f != nullptr && at < f->atElevations.size() ? value(f->atElevations[at]) : 0.0;
        };
        elevations.push_back({
            {"elevation_deg", RecordField::Kind::Number, shortestText(request.elevationsDeg[at])},
            figureField("axis_dbi", f, gain([](const ElevationGain& e) { return e.axisDbi; })),
            figureField("best_dbi", f, gain([](const ElevationGain& e) { return e.best.gainDbi; })),
            figureField("best_azimuth_deg", f,
                        gain([](const ElevationGain& e) { return e.best.direction.azimuthDeg; })),
        });
    }
    return recordList("elevations", elevations);
}

// The average-gain test's figure, none when its run gave no output or no figure.
// Precondition: the row has a test run (--check).
RecordField averageGainField(const FrequencyRuns& row) {
    assert(row.test != nullptr);
    // Two things may be lacking, the run's output and a figure in it. Both end as an empty
    // optional, and so as a field without a value.
    const std::optional<double> average =
        row.test->output ? averageGainDb(*row.test->output) : std::nullopt;
    return average ? RecordField{"average_gain_test_db", RecordField::Kind::Number,
                                 generalText(*average, 6)}
                   : noNumber("average_gain_test_db");
}

// One frequency's record for JSON and CSV: the design, the verdict, the figures, the gains at
// the elevations asked for, and the average-gain test's figure with --check.
Record modelRecord(const Request& request, const DesignResult& design, const FrequencyRuns& row) {
    const ModelFigures* f = std::get_if<ModelFigures>(&row.model->result);
    Record record{
        designField(request, design),
        {"frequency_mhz", RecordField::Kind::Number, shortestText(row.frequencyMHz)},
    };
    // The fields are moved out of a temporary record, which the loop keeps alive until it ends.
    for (RecordField& field : verdictFields(*row.model)) record.push_back(std::move(field));
    for (RecordField& field : modelFigureFields(f)) record.push_back(std::move(field));
    record.push_back(elevationsField(request, f));
    // Whether this field and the path's are added depends on the request and not on the run, so
    // the records of one band keep the same columns.
    if (request.check) record.push_back(averageGainField(row));
    if (const std::optional<PathPlan> path = modelPath(request)) {
        addPathFields(record, request, *path, f);
    }
    return record;
}

// The resistors' part of a model's JSON: the screen's network and what each resistor takes.
void addResistorFields(Record& record, const Request& request, const ModelFigures* figures) {
    const TerminationResult screen = calculateTermination(request.pepWatts, request.resistorWatts);
    record.push_back(recordGroup("screen_network", terminationRecord(screen)));
    // Without figures the share is 0, so that the load can still be worked out; figureField then
    // leaves the three values that depend on it empty.
    const double share = figures != nullptr ? figures->power.terminationShare : 0;
    const ResistorLoad load =
        resistorLoad(share, static_cast<double>(request.pepWatts),
                     static_cast<double>(screen.sheet.resistorCount),
                     static_cast<double>(request.resistorWatts));
    record.push_back(
        figureField("termination_w", figures, share * static_cast<double>(request.pepWatts)));
    record.push_back(figureField("watts_each", figures, load.wattsEach));
    record.push_back(figureField("rating_share_each", figures, load.shareOfRating));
    std::vector<Record> listed;
    // The list is filled only for a termination that takes some power, but it is added in either
    // case: a reader of the JSON finds "networks" there, perhaps empty.
    if (figures != nullptr && share > 0) {
        for (const BuildableNetwork& network : modelNetworks(request, share).networks) {
            listed.push_back(buildableRecord(network));
        }
    }
    record.push_back(recordList("networks", listed));
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    // Each line gets its own newline, the last one too; no lines give an empty text.
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The line on standard error for a run without figures.
std::string troubleLine(const Request& request, const FrequencyRuns& row) {
    // Gives one line for an invalid model, with the check, its detail and the remedy, one for a
    // trouble, with its message, and an empty text for a run that has figures. Only `model` is
    // read, so a caller puts the run it wants described there, be it a model's or a test's.
    const std::string command = request.command == Command::Pattern ? "pattern" : "model";
    const std::string head = std::string(toolName) + ": " + command + ": " +
                             shortestText(row.frequencyMHz) + " MHz: ";
    if (const InvalidModel* invalid = std::get_if<InvalidModel>(&row.model->result)) {
        return head + "the model is invalid, the check " + std::string(checkName(invalid->check)) +
               " fails (" + invalid->detail + "); no figures are shown. Remedy: " +
               invalid->remedy + "\n";
    }
    if (const RunTrouble* trouble = std::get_if<RunTrouble>(&row.model->result)) {
        return head + trouble->message + "\n";
    }
    return {};
}

std::string modelOutput(const Request& request, const DesignResult& design,
                        const std::vector<FrequencyRuns>& rows, FailureReporter& failures) {
    // More than one frequency changes the form: a table instead of the full summary in text, an
    // array instead of a single object in JSON. CSV has the same form for both. Precondition:
    // `rows` is not empty.
    const bool band = rows.size() > 1;
    switch (request.format) {
    case OutputFormat::Text: {
        std::vector<std::string> lines = headLines(request, design);
        if (band) {
            // The band view replaces figureLines altogether, so the resistors, the path and the
            // average-gain test have no lines in a band's text.
            for (const std::string& line : bandLines(rows)) lines.push_back(line);
            return joined(lines);
        }
        // Precondition: a single row has figures, or std::get throws. runModelCommand keeps to
        // this by returning earlier when its one model is invalid or a run had trouble.
        const ModelFigures& figures = std::get<ModelFigures>(rows.front().model->result);
        for (const std::string& line : figureLines(request, rows.front(), figures, failures)) {
            lines.push_back(line);
        }
        return joined(lines);
    }
    case OutputFormat::Json: {
        std::string all = band ? "[" : "";
        for (const FrequencyRuns& row : rows) {
            Record record = modelRecord(request, design, row);
            // The resistors' fields are added here and not in modelRecord, so JSON has them and
            // CSV does not.
            if (request.resistorsGiven) {
                addResistorFields(record, request, std::get_if<ModelFigures>(&row.model->result));
            }
            // For a band `all` starts as "[", one character long, so the first object gets no
            // comma before it and each later one does. A single row starts from an empty text and
            // has no second object.
            if (all.size() > 1) all += ",";
            all += jsonObject(record);
        }
        return all + (band ? "]\n" : "\n");
    }
    // CSV leaves the switch and is written below.
    case OutputFormat::Csv: break;
    }
    std::string all;
    for (const FrequencyRuns& row : rows) {
        const Record record = modelRecord(request, design, row);
        // The header is taken from the first record and written once, while `all` is still empty.
        // It fits the later rows because their records have the same fields in the same order.
        if (all.empty()) all = csvHeader(record) + "\n";
        all += csvRow(record) + "\n";
    }
    return all;
}

std::string patternOutput(const Request& request, const DesignResult& design, const ModelRun& run) {
    // The CSV needs the run's output alone. The plot below also reads its figures, so `run` must
    // then hold a ModelFigures.
    if (request.plot == PatternPlot::None) return patternCsv(*run.output);
    // "31 quarter waves at 54 degrees, 14.2 MHz": short, as the plot adds its cut to it
    const std::string title = resultText(widen(design.sheet.quarterWaves)) +
                              " quarter waves at " + resultText(widen(design.sheet.legAngleDeg)) +
                              " degrees, " + shortestText(request.frequencyMHz) + " MHz";
    // The title gives the design and its frequency. Any plot other than None or Azimuth is drawn
    // as the elevation cut.
    return patternSvg(*run.output, std::get<ModelFigures>(run.result),
                      request.plot == PatternPlot::Azimuth ? PlotCut::Azimuth : PlotCut::Elevation,
                      title);
}

}  // namespace

std::string siteWarning(std::string_view command, const DesignResult& design,
                        DistanceUnit unit) {
    // The sheet is converted first, so the sizes below are in `unit`, feet included, although the
    // names of the fields end in M.
    const Worksheet& sheet = designIn(design, unit).sheet;
    const std::string in = " " + std::string(unitWord(unit));
    std::string misfit;
    if (design.outcome == SearchOutcome::TooWide) {
        misfit = "too wide, " + shortestText(sheet.antennaWidthM) + in +
                 " where the site allows " + shortestText(sheet.maxWidthM) + in;
    } else if (design.outcome == SearchOutcome::TooLong) {
        misfit = "too long, " + shortestText(sheet.antennaLengthM) + in +
                 " where the site allows " + shortestText(sheet.maxLengthM) + in;
    } else {
        // An outcome other than the two misfits gives an empty text, which the caller can put
        // before its other messages without a test.
        return {};
    }
    return std::string(toolName) + ": " + std::string(command) +
           ": warning: the design does not fit the site: " + misfit + "\n";
}

// Works in stages, each of which can end the command: the design, the engine, the decks and their
// sizes, the runs, the verdicts, and then the output. A run that ends early returns an empty
// output and no output path, with its messages in the text for standard error. The site warning
// heads that text in every case, as a misfit does not stop the model.
CalcRun runModelCommand(const Request& request, ModelHost* host, std::string_view version,
                        FailureReporter& failures) {
    const std::string command = request.command == Command::Pattern ? "pattern" : "model";
    const DesignResult design = requestedDesign(request);
    const std::string warning = siteWarning(command, design, request.unit);
    const std::optional<EngineSetting> setting = engineSetting(request, host);
    if (!setting) {
        // The message names the engine as the user gave it, or nec2c when no path was given.
        const std::string name = request.enginePath.empty() ? "nec2c" : request.enginePath;
        return {3, {},
                warning + std::string(toolName) + ": " + command + ": the NEC-2 engine " + name +
                    " is not found; " + std::string(installHint) + "\n",
                {}};
    }
    const std::vector<ModelDeck> decks = modelDecks(request, design, version);
    // All decks are measured before the first run, so a band with one deck too large is refused at
    // once, not after the engine has worked through the frequencies before it.
    for (const ModelDeck& deck : decks) {   // each deck's size held to the limits first
        if (const std::optional<std::string> problem = deckSizeProblem(*setting, deck.deck)) {
            return {2, {},
                    warning + std::string(toolName) + ": " + command + ": " +
                        shortestText(deck.frequencyMHz) + " MHz: the deck is too large for the engine: " +
                        *problem + "\n",
                    {}};
        }
    }
    // `host` is used without a test from here on. Precondition: it is not null whenever
    // engineSetting gave a setting.
    const std::vector<ModelRun> runs = runModelDecks(*setting, decks, *host);
    const std::vector<FrequencyRuns> rows = byFrequency(request, runs);

    std::string problems;
    int status = 0;
    for (const FrequencyRuns& row : rows) {
        // A trouble in the test's run counts like one in the model's. The test is null without
        // --check and is then passed over.
        for (const ModelRun* run : {row.model, row.test}) {
            if (run == nullptr) continue;
            if (std::holds_alternative<RunTrouble>(run->result)) {
                // The run at hand goes into the `model` place of a temporary row, because
                // troubleLine reads that place; this is how a test's trouble gets its line.
                problems += troubleLine(request, {row.frequencyMHz, run, nullptr});
                status = 4;
            }
        }
        if (std::holds_alternative<InvalidModel>(row.model->result)) {
            problems += troubleLine(request, row);
            // Status 1 is set only over 0, while a trouble above sets 4 over anything, so 4 wins
            // in whatever order the frequencies come.
            if (status == 0) status = 1;
        }
    }
    // A trouble in any run withholds the whole output, even where other frequencies have figures.
    // An invalid model withholds it only when it is the sole row: with three frequencies and the
    // second invalid, the status is 1 but the table is still written, with that row marked as
    // having no figures.
    if (status == 4 || (status == 1 && rows.size() == 1)) {
        return {status, {}, warning + problems, {}};
    }
    if (request.command == Command::Pattern) {
        // The pattern is drawn from the first row alone. With one frequency, getting here means
        // that its run has figures, as the returns above took the other cases.
        return {0, patternOutput(request, design, *rows.front().model), warning,
                request.outputPath};
    }
    return {status, modelOutput(request, design, rows, failures), warning + problems,
            request.outputPath};
}

}  // namespace rhombic
