// The decks of a model run and the runs taken back by frequency.
#include "calc/commands/model/model_decks.hpp"

#include <cmath>
#include <cstddef>

#include "calc/commands/model/path_gains.hpp"
#include "model/average_gain.hpp"
#include "model/convergence.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

constexpr int listedNetworks = 3;   // the buildable networks a model shows

// An empty band falls back to the one design frequency, so a request without a band still gives
// modelDecks one frequency to lay out.
std::vector<Single> modelFrequencies(const ModelRequest& request) {
    if (request.bandMHz.empty()) return {request.frequencyMHz};
    return request.bandMHz;
}

}  // namespace

DesignResult requestedDesign(const ModelSubject& request) {
    // The side alone chooses the branch: its default of 0 means no rhombus was given, and the leg
    // angle is not looked at. With a side above 0 the site's width and length go unused.
    if (request.sideM > 0) {
        return calculateGivenRhombus(request.frequencyMHz, request.sideM, request.legAngleDeg);
    }
    return calculateDesign(request.frequencyMHz, request.maxWidthM, request.maxLengthM);
}

// An unset option counts as terminated; only an explicit false leaves the termination out of the
// figures modelDecks asks for.
bool terminated(const ModelSubject& request) { return request.model.terminated.value_or(true); }

std::vector<ModelDeck> modelDecks(const ModelRequest& request, const DesignResult& design,
                                  std::string_view version) {
    FigureRequest figures;
    if (terminated(request)) {
        figures.termination = TerminationLoad{};
    }
    figures.ground = request.model.ground.value_or(defaultGround);
    // Emptied so that the list holds the request's elevations first, in their order:
    // elevationsField pairs the figures' gains with request.elevationsDeg by index. The path's
    // modes therefore have to follow them, never precede them.
    figures.elevationsDeg.clear();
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
        // The design stays the same for each frequency of a band; only the deck's frequency
        // changes. For a design at 14 MHz and a band of 14 and 21, the first deck keeps the
        // request's options and the second is given 21.
        if (frequency != design.sheet.frequencyMHz) options.frequencyMHz = frequency;
        decks.push_back({frequency, necDeck(design, options, version, DeckPurpose::Figures),
                         figures});
        if (request.check) {
            decks.push_back({frequency,
                             necDeck(design, options, version, DeckPurpose::AverageGainTest),
                             FigureRequest{}});
        }
        // Starts at 1 because the model's own deck stands for entry 0 in spreadsOf. byFrequency
        // counts on exactly two denser runs, so the table and its step must change together.
        for (std::size_t n = 1; request.convergence && n < convergenceDensities.size(); ++n) {
            ModelOptions denser = options;
            denser.segmentsPerWavelength = convergenceDensities[n];
            decks.push_back({frequency, necDeck(design, denser, version, DeckPurpose::Figures),
                             figures});
        }
    }
    return decks;
}

// The rows point into `runs`, which must outlive them and not be resized. Its order and count must
// be those modelDecks made from the same request, since nothing here checks them.
std::vector<FrequencyRuns> byFrequency(const ModelRequest& request, const std::vector<ModelRun>& runs) {
    std::vector<FrequencyRuns> rows;
    const std::size_t tests = request.check ? 1 : 0;
    // With both options the step is 4: run 0 is the model's, 1 the test's, 2 and 3 the denser
    // ones, and the next frequency starts at 4. With convergence alone it is 3, and the denser
    // runs are 1 and 2.
    const std::size_t step = 1 + tests + (request.convergence ? 2 : 0);
    for (std::size_t at = 0; at < runs.size(); at += step) {
        FrequencyRuns row{runs[at].frequencyMHz, &runs[at], request.check ? &runs[at + 1] : nullptr};
        if (request.convergence) row.denser = {&runs[at + 1 + tests], &runs[at + 2 + tests]};
        rows.push_back(row);
    }
    return rows;
}

std::optional<double> testAverageDb(const FrequencyRuns& row) {
    if (row.test == nullptr || !row.test->output) return std::nullopt;
    return averageGainTest(*row.test->output).averageDb;
}

// No test asked for is no failure, while a test without output is one; that check also guards the
// dereference after it.
bool failsTheTest(const FrequencyRuns& row) {
    if (row.test == nullptr) return false;
    return !row.test->output || !averageGainTest(*row.test->output).passed;
}

std::optional<FigureSpreads> spreadsOf(const FrequencyRuns& row, const ModelFigures& figures) {
    // One pointer is enough to look at, as byFrequency sets both denser runs or neither.
    if (row.denser[0] == nullptr) return std::nullopt;
    const ModelFigures* thirty = std::get_if<ModelFigures>(&row.denser[0]->result);
    const ModelFigures* forty = std::get_if<ModelFigures>(&row.denser[1]->result);
    if (thirty == nullptr || forty == nullptr) return std::nullopt;
    return figureSpreads({&figures, thirty, forty});
}

// The share is a fraction of the PEP: 0.4 of 1000 W gives a load of 400 W, and the networks are
// sought for that load rather than for the full PEP.
ModelNetworks modelNetworks(const ResistorOptions& resistors, double terminationShare) {
    const Single loadWatts = storeSingle(
        Extended::fromDouble(terminationShare * static_cast<double>(resistors.pepWatts)),
        CheckSite::ModelTerminationWatts);
    return {loadWatts, buildableNetworks(terminationOhms, loadWatts, resistors.resistorWatts,
                                         resistors.series, listedNetworks)};
}

}  // namespace rhombic
