// The model of the page's panel, exported from its own WebAssembly module for the NEC
// engine's worker (web/nec_worker.js), which runs it on its nec2c's output.
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <sstream>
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

std::optional<rhombic::PageOptimizer> optimizer;   // the search the last begin made
rhombic::PageSearchInputs pending;                 // the inputs of the next begin
std::vector<std::string> batchDecks;               // its last step's decks
std::string lastOptimizerText;

const char* kept(std::string text) {
    lastOptimizerText = std::move(text);
    return lastOptimizerText.c_str();
}

// The Singles of a text of numbers apart by blanks, each as the page writes a Single
// ("14.199999809265137 21.2"): each reads back exactly as the Single it was.
std::vector<rhombic::Single> singlesOf(const char* text) {
    std::vector<rhombic::Single> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) values.push_back(std::strtof(word.c_str(), nullptr));
    return values;
}

// Text `which` (as rhombicPageText's) at frequency `band` of one of the optimizer's designs,
// `design` its bestText or tableText; null where it gives none.
const char* optimizerText(std::optional<std::string> (rhombic::PageOptimizer::*design)(
                              rhombic::PageText, std::size_t) const,
                          int which, int band) {
    if (!optimizer || which < 0 || which > 4 || band < 0) return nullptr;
    const std::optional<std::string> text = ((*optimizer).*design)(
        static_cast<rhombic::PageText>(which), static_cast<std::size_t>(band));
    return text ? kept(*text) : nullptr;
}

}  // namespace

// Begins the next search's inputs: the site (each entry > 0) with the deck options as
// rhombicPageText takes them (src/page/web_exports.cpp), for the goal `goal`: 0 the gain on
// the axis at `elevationDeg`, 1 the peak in the front sector; `over` 1 the mean of the
// frequencies, else the worst. The rhombicOptimizeSet* calls add to them; rhombicOptimizeBegin
// starts the search.
extern "C" void rhombicOptimizeInputs(float frequencyMHz, float maxWidthM, float maxLengthM,
                                      float heightM, int heightGiven, int ground, int terminated,
                                      int goal, float elevationDeg, int over) {
    pending = {};
    pending.site = {frequencyMHz, maxWidthM, maxLengthM};
    if (heightGiven == 1) pending.options.heightM = heightM;
    if (ground >= 0 && static_cast<std::size_t>(ground) < rhombic::groundModels.size()) {
        pending.options.ground = rhombic::groundModels[static_cast<std::size_t>(ground)].ground;
    }
    if (terminated >= 0) pending.options.terminated = terminated == 1;
    pending.goal.kind = goal == 1 ? rhombic::GoalKind::Peak : rhombic::GoalKind::Axis;
    pending.goal.elevationDeg = static_cast<double>(elevationDeg);
    pending.goal.over = over == 1 ? rhombic::GoalFold::Mean : rhombic::GoalFold::Worst;
}

// The frequencies and the heights searched (texts of Singles as singlesOf reads them; empty:
// the site's frequency, the deck's height); the PEP and the resistors' rating (0 and 0: none).
extern "C" void rhombicOptimizeSetLists(const char* frequencies, const char* heights,
                                        float pepWatts, float resistorWatts) {
    pending.frequenciesMHz = singlesOf(frequencies);
    pending.heightsM = singlesOf(heights);
    pending.pepWatts = pepWatts;
    pending.resistorWatts = resistorWatts;
}

// The path from `from` to `to` (as the user typed them), the goal its `modes` lowest modes.
extern "C" void rhombicOptimizeSetPath(const char* from, const char* to, int modes) {
    pending.path = rhombic::PagePathEntries{from, to, modes};
}

// The real site: its outline (GeoJSON, or lines "x,y" in metres), the margin, the tolerance
// of the bearing, and the bearing when `bearingGiven` is 1 (without a path).
extern "C" void rhombicOptimizeSetSite(const char* outline, float marginM, float toleranceDeg,
                                       float axisBearingDeg, int bearingGiven) {
    pending.realSite = rhombic::PageSiteEntries{outline, marginM, toleranceDeg, std::nullopt};
    if (bearingGiven == 1) pending.realSite->axisBearingDeg = axisBearingDeg;
}

// Begins the search of the inputs given since rhombicOptimizeInputs; its refusal shows in
// rhombicOptimizeState.
extern "C" void rhombicOptimizeBegin() {
    optimizer.emplace(pending);
    batchDecks.clear();
}

// The next batch: how many quick decks it has (rhombicOptimizeDeck gives each, then the
// decks to run ahead), 0 when the search has ended. Each of the last batch's outputs must
// have been taken first.
extern "C" int rhombicOptimizeStep() {
    if (!optimizer) return 0;
    batchDecks = optimizer->step();
    return static_cast<int>(batchDecks.size());
}

// How many decks the last step would run ahead on idle engines.
extern "C" int rhombicOptimizeAheadCount() {
    return optimizer ? static_cast<int>(optimizer->aheadDecks().size()) : 0;
}

// Deck `index` of the batch, alive until the next step; past the batch's end the decks to
// run ahead; null past theirs.
extern "C" const char* rhombicOptimizeDeck(int index) {
    if (index < 0) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    if (at < batchDecks.size()) return batchDecks[at].c_str();
    if (!optimizer || at - batchDecks.size() >= optimizer->aheadDecks().size()) return nullptr;
    return optimizer->aheadDecks()[at - batchDecks.size()].c_str();
}

// nec2c's output for deck `index` as rhombicOptimizeDeck counts them (NUL-terminated;
// empty: the run failed).
extern "C" void rhombicOptimizeTake(int index, const char* necOutput) {
    if (optimizer && index >= 0) optimizer->take(static_cast<std::size_t>(index), necOutput);
}

// The search's state as JSON (page/page_optimizer.hpp), alive until the next call.
extern "C" const char* rhombicOptimizeState() {
    return kept(optimizer ? optimizer->stateJson() : std::string("null"));
}

// The best design's text, `which` as rhombicPageText's (0 record, 1 deck, 2 plan, 3 the
// deck of its figures, 4 its plots' title), the last two at frequency `band`; null until
// the search has ended with a design, or past the frequencies.
extern "C" const char* rhombicOptimizeText(int which, int band) {
    return optimizerText(&rhombic::PageOptimizer::bestText, which, band);
}

// The table's design's text as rhombicOptimizeText gives the best's (PageOptimizer::tableText);
// null where the table's design is refused, and as there.
extern "C" const char* rhombicOptimizeTableText(int which, int band) {
    return optimizerText(&rhombic::PageOptimizer::tableText, which, band);
}

// The best design's stake-out on the real site, `format` 0 CSV, 1 GPX, 2 KML, 3 GeoJSON;
// null off a real site or for a map's format when the site is not on the map.
extern "C" const char* rhombicOptimizeStakeout(int format) {
    if (!optimizer || format < 0 || format > 3) return nullptr;
    const std::optional<std::string> text =
        optimizer->stakeout(static_cast<rhombic::StakeoutFormat>(format));
    return text ? kept(*text) : nullptr;
}

// What the report says beside the figures (PageOptimizer::reportJson), alive until the next
// call.
extern "C" const char* rhombicOptimizeReport() {
    return kept(optimizer ? optimizer->reportJson() : std::string("null"));
}

// What the optimizer adds to the figures of the best design at one frequency
// (PageOptimizer::bandFiguresJson) from nec2c's output (NUL-terminated) of its figures deck
// and the termination's share of the power; alive until the next call.
extern "C" const char* rhombicOptimizeBandFigures(const char* necOutput, double terminationShare) {
    return kept(optimizer ? optimizer->bandFiguresJson(necOutput, terminationShare)
                          : std::string("{}"));
}

// The path's modes as bands of angle for the best design's elevation plot (an SVG group;
// empty without a path), alive until the next call.
extern "C" const char* rhombicOptimizeModeBands() {
    return kept(optimizer ? optimizer->modeBands() : std::string());
}
