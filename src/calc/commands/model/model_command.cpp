// model and pattern: the design (on the real site, placed), the engine found, each deck's
// size held to its limits, the runs and their refinement, the checks' verdicts and the status.
#include "calc/commands/model/model_command.hpp"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/commands/model/model_decks.hpp"
#include "calc/commands/model/model_output.hpp"
#include "calc/commands/model/model_text.hpp"
#include "calc/commands/model_runs.hpp"
#include "calc/commands/refined_runs.hpp"
#include "calc/commands/shared_output.hpp"
#include "calc/exit_status.hpp"
#include "calc/site_command.hpp"
#include "calc/texts.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "model/average_gain.hpp"
#include "model/verdict.hpp"

namespace rhombic {
namespace {

// The line on standard error for a run without figures.
std::string troubleLine(std::string_view command, const FrequencyRuns& row) {
    const std::string head = std::string(toolName) + ": " + std::string(command) + ": " +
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

// The line on standard error for a model the average-gain test finds inaccurate.
std::string testFailureLine(std::string_view command, const FrequencyRuns& row) {
    const std::optional<double> average = testAverageDb(row);
    const std::string found =
        average ? "gives " + signedText(*average, fixedText(*average, 2)) + " dB, outside " +
                      fixedText(averageGainToleranceDb, 1) + " dB"
                : "gives no figure";
    return std::string(toolName) + ": " + std::string(command) + ": " + shortestText(row.frequencyMHz) +
           " MHz: the average-gain test " + found +
           ": the model is not accurate enough to trust its figures. Remedy: " +
           remedyFor(*row.test->output, FigureRequest{}) + "\n";
}

// The runs' status and the lines on standard error: 4 where a run failed or its output could
// not be trusted; 1 where every frequency's model is invalid or fails the average-gain test
// (a band view's other rows still stand); else 0. `shown` is false where nothing is written:
// a run failed, or a single model is invalid.
struct ModelStatus {
    int status = doneStatus;
    std::string problems;
    bool shown = true;
};

ModelStatus modelStatus(std::string_view command, const std::vector<FrequencyRuns>& rows) {
    ModelStatus found;
    bool trouble = false;
    std::size_t refused = 0;
    for (const FrequencyRuns& row : rows) {
        if (std::holds_alternative<RunTrouble>(row.model->result)) {
            found.problems += troubleLine(command, {row.frequencyMHz, row.model, nullptr});
            trouble = true;
        }
        for (const ModelRun* denser : row.denser) {
            if (denser != nullptr && std::holds_alternative<RunTrouble>(denser->result)) {
                found.problems += troubleLine(command, {row.frequencyMHz, denser, nullptr});
                trouble = true;
            }
        }
        // the test's run has no sky table for the figures: only its output counts
        if (row.test != nullptr && !row.test->output) {
            found.problems += troubleLine(command, {row.frequencyMHz, row.test, nullptr});
            trouble = true;
        }
        if (std::holds_alternative<InvalidModel>(row.model->result)) {
            found.problems += troubleLine(command, row);
            ++refused;
        } else if (row.test != nullptr && row.test->output && failsTheTest(row)) {
            found.problems += testFailureLine(command, row);
            ++refused;
        }
    }
    found.status = trouble ? engineFailedStatus : refused == rows.size() ? invalidStatus : doneStatus;
    found.shown = !trouble && !(rows.size() == 1 &&
                                std::holds_alternative<InvalidModel>(rows.front().model->result));
    return found;
}

// What model and pattern both do before they write: the design, on the real site where it
// sits and its stake-out, the warning of a design that does not fit, the runs refined.
struct ModelledRuns {
    DesignResult design;
    std::optional<Record> placement;
    std::vector<OutputFile> stakeout;
    std::string warning;
    std::vector<ModelRun> runs;   // modelDecks' decks, in their order
    std::vector<FrequencyRuns> rows;   // of `runs`
    ModelStatus status;
};

// The runs of `request`, or the run that ends it without output: the site refused (status 2),
// no engine (3), a deck too large for the engine (2), a run that failed (4), a single model
// that is invalid (1).
std::variant<ModelledRuns, CalcRun> modelledRuns(std::string_view command, const ModelRequest& request,
                                                 ModelHost* host, std::string_view version) {
    ModelledRuns done;
    if (request.site.given) {   // on the real site, the design designOnSite finds there
        const SiteAsk ask{command, request.frequencyMHz, request.maxWidthM, request.maxLengthM,
                          request.site, request.path, request.unit,
                          static_cast<double>(request.model.heightM.value_or(defaultHeightM))};
        const std::variant<SiteSetup, CalcRun> taken = takeSite(ask);
        if (const CalcRun* refused = std::get_if<CalcRun>(&taken)) return *refused;
        const SiteSetup& site = std::get<SiteSetup>(taken);
        const std::variant<SiteDesigned, CalcRun> designed = designedOnSite(ask, site);
        if (const CalcRun* refused = std::get_if<CalcRun>(&designed)) return *refused;
        const SiteDesigned& onSite = std::get<SiteDesigned>(designed);   // placed with the most room
        done.design = onSite.result;
        done.placement = onSite.placed.record;
        done.stakeout = stakeoutFiles(ask, site, onSite.placed);
    } else {
        done.design = requestedDesign(request);
    }
    done.warning = siteWarning(command, done.design, request.unit);
    const std::string head = std::string(toolName) + ": " + std::string(command) + ": ";
    const std::optional<EngineSetting> setting = engineSetting(request.engine, request.jobs, host);
    if (!setting) {
        return CalcRun{missingEngineStatus, {},
                       done.warning + head + missingEngineText(request.engine) + "\n", {}};
    }
    const std::vector<ModelDeck> decks = modelDecks(request, done.design, version);
    for (const ModelDeck& deck : decks) {   // each deck's size held to the limits first
        if (const std::optional<std::string> problem = deckSizeProblem(*setting, deck.deck)) {
            return CalcRun{usageStatus, {},
                           done.warning + head + shortestText(deck.frequencyMHz) +
                               " MHz: the deck is too large for the engine: " + *problem + "\n",
                           {}};
        }
    }
    done.runs = runModelDecks(*setting, decks, *host);
    refineModelRuns(*setting, decks, done.runs, *host);
    done.rows = byFrequency(request, done.runs);
    done.status = modelStatus(command, done.rows);
    if (!done.status.shown) {
        return CalcRun{done.status.status, {}, done.warning + done.status.problems, {}};
    }
    return done;
}

}  // namespace

CalcRun runModel(const ModelRequest& request, ModelHost* host, std::string_view version,
                 FailureReporter& failures) {
    std::variant<ModelledRuns, CalcRun> modelled = modelledRuns("model", request, host, version);
    if (const CalcRun* ended = std::get_if<CalcRun>(&modelled)) return *ended;
    const ModelledRuns& done = std::get<ModelledRuns>(modelled);
    return {done.status.status,
            modelOutput(request, done.design, done.rows, done.placement ? &*done.placement : nullptr,
                        failures),
            done.warning + done.status.problems, request.outputPath, done.stakeout};
}

CalcRun runPattern(const PatternRequest& request, ModelHost* host, std::string_view version) {
    ModelRequest model;   // the subject's model with model's defaults: one frequency, no tests
    static_cast<ModelSubject&>(model) = request;
    std::variant<ModelledRuns, CalcRun> modelled = modelledRuns("pattern", model, host, version);
    if (const CalcRun* ended = std::get_if<CalcRun>(&modelled)) return *ended;
    const ModelledRuns& done = std::get<ModelledRuns>(modelled);
    return {doneStatus, patternOutput(request, done.design, *done.rows.front().model),
            done.warning, request.outputPath, done.stakeout};
}

}  // namespace rhombic
