// The full models run as model's are, so that model shows the same figures for them.
#include "calc/commands/optimize/optimize_models.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <variant>

#include "calc/commands/refined_runs.hpp"
#include "calc/exit_status.hpp"
#include "calc/texts.hpp"
#include "export/nec_deck.hpp"
#include "export/plan_drawing.hpp"
#include "export/real_text.hpp"
#include "model/average_gain.hpp"
#include "model/figures.hpp"
#include "model/pattern_plot.hpp"

namespace rhombic {

// Turns the designs of a finished search into full engine models, then into the status, messages
// and files drawn from them. Placing comes first, because the runner queues one deck for each
// rhombus already in a design and nothing for a design without any. Results come back by position,
// so index `band` means the same frequency in a design's rhombuses, its models, the best's tests
// and the options' frequencies. The first design in a list is taken as the best throughout, so the
// lists must not be empty or reordered.
std::vector<double> figureElevations(const OptimizeRequest& optimize) {
    std::vector<double> elevations{defaultElevationsDeg.begin(), defaultElevationsDeg.end()};
    const double goal = static_cast<double>(optimize.elevationDeg);
    if (optimize.goal == OptimizeGoal::Axis &&
        std::find(elevations.begin(), elevations.end(), goal) == elevations.end()) {
        elevations.push_back(goal);
        std::sort(elevations.begin(), elevations.end());
    }
    return elevations;
}


// Appends, so it is to be called once for each design: a second call would double the list and
// break its match with the frequencies. Only the side is tested before both values are read, so
// side and leg angle must be set together, as tableModel does.
void placeAtEveryFrequency(DesignModel& design, const OptimizeSetup& options) {
    if (!design.sideM) return;
    for (const Single frequency : options.frequencies) {
        design.designs.push_back(siteRhombus(frequency, options.request.maxWidthM,
                                             options.request.maxLengthM, *design.sideM,
                                             *design.legAngleDeg));
    }
}

DesignModel tableModel(const OptimizeSetup& options, Single heightM) {
    DesignModel table{"table", std::nullopt, std::nullopt, heightM, {}, {}, {}};
    // The table is asked at the lowest frequency alone; placeAtEveryFrequency then reuses that one
    // side and angle at the other frequencies.
    const DesignResult tableDesign = calculateDesign(options.lowestMHz, options.request.maxWidthM,
                                                     options.request.maxLengthM);
    // An empty refusal marks a usable design. The wording matters too: the report's record
    // compares it with "too wide" and takes any other text as too long.
    if (tableDesign.outcome == SearchOutcome::TooWide) table.refusal = "too wide";
    if (tableDesign.outcome == SearchOutcome::TooLong) table.refusal = "too long";
    if (table.refusal.empty()) {
        table.sideM = tableDesign.sheet.sideLengthM;
        table.legAngleDeg = tableDesign.sheet.legAngleDeg;
    }
    return table;
}

void runFullModels(const std::vector<DesignModel*>& designs, const OptimizeSetup& options,
                   const std::vector<double>& elevations, const ModelSetting& setting) {
    FigureRequest figureRequest;
    if (terminated(options)) figureRequest.termination = TerminationLoad{};
    figureRequest.elevationsDeg = elevations;
    // each design's decks at every frequency, then the best's average-gain tests
    std::vector<ModelDeck> decks;
    // Deck order is what later assigns the results. With two placed designs and three frequencies,
    // decks 0 to 2 are the first design's, 3 to 5 the second's and 6 to 8 the first's average-gain
    // tests.
    for (const DesignModel* design : designs) {
        for (std::size_t band = 0; band < design->designs.size(); ++band) {
            decks.push_back({options.frequencies[band],
                             necDeck(design->designs[band], deckOptions(options, design->heightM),
                                     setting.version, DeckPurpose::Figures),
                             figureRequest});
        }
    }
    DesignModel& best = *designs.front();
    for (std::size_t band = 0; band < best.designs.size(); ++band) {
        decks.push_back({options.frequencies[band],
                         necDeck(best.designs[band], deckOptions(options, best.heightM),
                                 setting.version, DeckPurpose::AverageGainTest),
                         FigureRequest{}});
    }
    std::vector<ModelRun> runs = runModelDecks(setting.engine, decks, setting.host);
    // Refining takes decks and runs side by side, so it must come before the runs are moved out
    // below.
    refineModelRuns(setting.engine, decks, runs, setting.host);
    auto next = runs.begin();
    // Moves the next `count` runs into a design and steps past them. The calls must therefore
    // follow the order in which the decks were queued; a refused design has a count of zero and
    // takes nothing.
    const auto take = [&next](std::vector<ModelRun>& into, std::size_t count) {
        const auto end = next + static_cast<std::ptrdiff_t>(count);
        into.assign(std::make_move_iterator(next), std::make_move_iterator(end));
        next = end;
    };
    for (DesignModel* design : designs) take(design->models, design->designs.size());
    take(best.tests, best.designs.size());
}

std::string testFailures(const Report& report) {
    const DesignModel& best = report.designs[0];
    std::string lines;
    for (std::size_t band = 0; band < best.tests.size(); ++band) {
        const std::optional<AverageGainTest> test = averageGainAt(best, band);
        // A frequency is passed over when it has no test result, when the test passed, or when the
        // model is already invalid there, which exitStatus counts by itself.
        if (!test || test->passed || !invalidText(best, band).empty()) continue;
        const std::string found =
            test->averageDb ? "gives " + fixedText(*test->averageDb, 2) + " dB, outside " +
                                  fixedText(averageGainToleranceDb, 1) + " dB"
                            : "gives no figure";
        lines += std::string(toolName) + ": " + std::string(optimizeWord) + ": " +
                 shortestText(report.options.frequencies[band]) +
                 " MHz: the best design's average-gain test " + found +
                 ": the model is not accurate enough to trust its figures. Remedy: " +
                 remedyFor(*best.tests[band].output, FigureRequest{}) + "\n";
    }
    return lines;
}

std::optional<CalcRun> modelTrouble(const std::vector<DesignModel>& designs,
                                    const std::atomic<bool>* stop) {
    // Designs are searched in list order and each one's models by frequency, so trouble in the
    // best design is reported ahead of trouble in the table's; later troubles are not mentioned.
    for (const DesignModel& design : designs) {
        for (const ModelRun& model : design.models) {
            if (!std::holds_alternative<RunTrouble>(model.result)) continue;
            // Asked before the kind of trouble, since a run cut short would otherwise be reported
            // as an engine failure. A stop that comes after every model gave figures changes
            // nothing here. A null `stop` means there is no flag to ask.
            if (stop != nullptr && stop->load()) {   // Ctrl-C while the full models ran
                return failed(stoppedStatus, "stopped while the best design was modelled");
            }
            const RunTrouble& trouble = std::get<RunTrouble>(model.result);
            if (trouble.outcome == EngineOutcome::Refused) {   // its deck, not the engine
                return failed(usageStatus, "the full model of the " + std::string(design.role) +
                                     " design is too large for the engine: " + trouble.message +
                                     ": a smaller site, or raise the budget with --memory-budget MB");
            }
            return failed(engineFailedStatus, trouble.message);
        }
    }
    return std::nullopt;
}

int exitStatus(const Report& report) {
    // The later assignments win: a stopped search whose best design is invalid at one frequency,
    // or fails its average-gain test, ends with the invalid status rather than the stopped one.
    int status = report.search.end == RhombusSearchEnd::Stopped ? stoppedStatus : doneStatus;
    for (std::size_t band = 0; band < report.options.frequencies.size(); ++band) {
        if (!invalidText(report.designs[0], band).empty()) status = invalidStatus;
    }
    if (!testFailures(report).empty()) status = invalidStatus;
    return status;
}

std::vector<OutputFile> designFiles(const Report& report, const SiteSetup* site,
                                    std::string_view version) {
    const OptimizeRequest& optimize = report.options.request;
    const DesignModel& chosen = report.designs[0];
    std::vector<OutputFile> files;
    // The default deck purpose is used here, and the first rhombus must exist, so the best design
    // has to be placed before this call.
    if (!optimize.deckFile.empty()) {
        files.push_back({optimize.deckFile,
                         necDeck(chosen.designs.front(),
                                 deckOptions(report.options, chosen.heightM), version)});
    }
    // `site` is read only in this branch, so it may be null when nothing was placed but must be
    // set when there is a placement.
    if (report.placed) {   // on the real site: its plan and the stake-out
        if (!optimize.planFile.empty()) {
            files.push_back({optimize.planFile,
                             sitePlanOf(*site, chosen.designs.front().sheet, *report.placed)});
        }
        // The stake-out is asked for separately from the plan, so its files come even when no plan
        // file was named.
        for (OutputFile& file : stakeoutFiles(siteAskOf(report.options.request), *site, *report.placed))
            files.push_back(std::move(file));
    } else if (!optimize.planFile.empty()) {
        files.push_back({optimize.planFile, planDrawing(chosen.designs.front())});
    }
    if (optimize.plotFile.empty()) return files;
    const ModelRun& model = chosen.models.front();
    const ModelFigures* figures = std::get_if<ModelFigures>(&model.result);
    // Without figures or output the plot is left out silently, and the files gathered so far are
    // still returned.
    if (figures != nullptr && model.output) {
        files.push_back(
            {optimize.plotFile,
             patternSvg(*model.output, *figures, PlotCut::Azimuth,
                        "best rhombus, side " + shortestText(*chosen.sideM) + " m, leg angle " +
                            shortestText(*chosen.legAngleDeg) + " deg, " +
                            shortestText(report.options.frequencies.front()) + " MHz")});
    }
    return files;
}

}  // namespace rhombic
