// The model of the page's panel, exported from its own WebAssembly module for the NEC
// engine's worker (web/nec_worker.js), which runs it on its nec2c's output.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/grounds.hpp"
#include "page/page_model.hpp"
#include "page/page_optimizer.hpp"

namespace {

rhombic::PageModel lastModel;   // the last call's, kept until the next

}  // namespace

// Reads `necOutput` (nec2c's text, NUL-terminated) of a deck terminated or not
// (`terminated` 1 or 0) into the figures; gives their JSON (page/page_model.hpp), alive
// until the next call. The plots of the same call: rhombicModelPlot.
extern "C" const char* rhombicModel(const char* necOutput, int terminated, const char* title) {
    lastModel = rhombic::pageModel(necOutput, terminated == 1, title);
    return lastModel.figuresJson.c_str();
}

namespace {

std::string lastRefinementDeck;   // the last call's, kept until the next

}  // namespace

// The second run's deck for `deck` (NUL-terminated) whose output is `necOutput`: its
// pattern cards replaced by the refinement's; empty where there are no figures to refine.
// Alive until the next call.
extern "C" const char* rhombicRefinementDeck(const char* deck, const char* necOutput,
                                             int terminated) {
    lastRefinementDeck = rhombic::pageRefinementDeck(deck, necOutput, terminated == 1);
    return lastRefinementDeck.c_str();
}

// As rhombicModel, from both runs' outputs: the deck's and its refinement's.
extern "C" const char* rhombicModelRefined(const char* necOutput, const char* refinedOutput,
                                           int terminated, const char* title) {
    lastModel = rhombic::pageModel(necOutput, refinedOutput, terminated == 1, title);
    return lastModel.figuresJson.c_str();
}

// As rhombicModelRefined, from the runs at the three densities of model --convergence
// (rhombicConvergenceDeck's after the figures deck's): the figures with their spreads.
extern "C" const char* rhombicModelConverged(const char* necOutput, const char* refinedOutput,
                                             const char* output30, const char* refined30,
                                             const char* output40, const char* refined40,
                                             int terminated, const char* title) {
    lastModel = rhombic::pageConvergedModel(
        {{{necOutput, refinedOutput}, {output30, refined30}, {output40, refined40}}},
        terminated == 1, title);
    return lastModel.figuresJson.c_str();
}

// The last call's plot: `cut` 0 the azimuth, 1 the elevation, 2 the pattern as CSV; empty
// when it had no figures.
extern "C" const char* rhombicModelPlot(int cut) {
    if (cut == 2) return lastModel.patternCsv.c_str();
    return (cut == 0 ? lastModel.azimuthSvg : lastModel.elevationSvg).c_str();
}

namespace {

std::optional<rhombic::PageOptimizer> optimizer;   // the search the last start began
std::vector<std::string> batchDecks;               // its last step's decks
std::string lastOptimizerText;

const char* kept(std::string text) {
    lastOptimizerText = std::move(text);
    return lastOptimizerText.c_str();
}

}  // namespace

// Begins a search on the site (each entry > 0) with the deck options as rhombicPageText
// takes them (src/page/web_exports.cpp), for the goal `goal`: 0 the gain on the axis at
// `elevationDeg`, 1 the peak in the front sector.
extern "C" void rhombicOptimizeStart(float frequencyMHz, float maxWidthM, float maxLengthM,
                                     float heightM, int heightGiven, int ground, int terminated,
                                     int goal, float elevationDeg) {
    rhombic::PageSearchInputs inputs{{frequencyMHz, maxWidthM, maxLengthM}, {}, {}};
    if (heightGiven == 1) inputs.options.heightM = heightM;
    if (ground >= 0 && static_cast<std::size_t>(ground) < rhombic::groundModels.size()) {
        inputs.options.ground = rhombic::groundModels[static_cast<std::size_t>(ground)].ground;
    }
    if (terminated >= 0) inputs.options.terminated = terminated == 1;
    inputs.goal.kind = goal == 1 ? rhombic::GoalKind::Peak : rhombic::GoalKind::Axis;
    inputs.goal.elevationDeg = static_cast<double>(elevationDeg);
    optimizer.emplace(inputs);
    batchDecks.clear();
}

// The next batch: how many quick decks it has (rhombicOptimizeDeck gives each), 0 when the
// search has ended. Each of the last batch's outputs must have been taken first.
extern "C" int rhombicOptimizeStep() {
    if (!optimizer) return 0;
    batchDecks = optimizer->step();
    return static_cast<int>(batchDecks.size());
}

// The deck of candidate `index` of the batch, alive until the next step; null past its end.
extern "C" const char* rhombicOptimizeDeck(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= batchDecks.size()) return nullptr;
    return batchDecks[static_cast<std::size_t>(index)].c_str();
}

// nec2c's output for candidate `index` of the batch (NUL-terminated; empty: the run failed).
extern "C" void rhombicOptimizeTake(int index, const char* necOutput) {
    if (optimizer && index >= 0) optimizer->take(static_cast<std::size_t>(index), necOutput);
}

// The search's state as JSON (page/page_optimizer.hpp), alive until the next call.
extern "C" const char* rhombicOptimizeState() {
    return kept(optimizer ? optimizer->stateJson() : std::string("null"));
}

// The best design's text, `which` as rhombicPageText's (0 record, 1 deck, 2 plan, 3 the
// deck of its figures, 4 its plots' title); null until the search has ended with a design.
extern "C" const char* rhombicOptimizeText(int which) {
    if (!optimizer || which < 0 || which > 4) return nullptr;
    const std::optional<std::string> text =
        optimizer->bestText(static_cast<rhombic::PageText>(which));
    return text ? kept(*text) : nullptr;
}
