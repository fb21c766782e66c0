// The refinement decks run as one batch beside each other, like the first pass.
#include "calc/commands/refined_runs.hpp"

#include <cstddef>
#include <utility>
#include <variant>

#include "export/nec_deck.hpp"
#include "model/refinement.hpp"

namespace rhombic {

void refineModelRuns(const EngineSetting& setting, const std::vector<ModelDeck>& decks,
                     std::vector<ModelRun>& runs, ModelHost& host) {
    std::vector<ModelDeck> finer;
    std::vector<std::size_t> refined;   // the index in `runs` of each of `finer`
    for (std::size_t at = 0; at < runs.size(); ++at) {
        const ModelFigures* figures = std::get_if<ModelFigures>(&runs[at].result);
        if (figures == nullptr || !runs[at].output) continue;
        const std::vector<PatternGrid> grids = refinementGrids(*runs[at].output, *figures);
        finer.push_back({decks[at].frequencyMHz, withPatternCards(decks[at].deck, grids),
                         decks[at].request});
        refined.push_back(at);
    }
    if (finer.empty()) return;
    const std::vector<ModelRun> fine = runModelDecks(setting, finer, host);
    for (std::size_t n = 0; n < fine.size(); ++n) {
        ModelRun& run = runs[refined[n]];
        // the finer run alone has no sky table for figures: only its output counts
        if (!fine[n].output) {
            run.result = fine[n].result;
            continue;
        }
        NecOutput merged = withFinerPatterns(std::move(*run.output), *fine[n].output);
        run.result = runResult(modelFigures(merged, finer[n].request), "the refined pattern");
        run.output = std::move(merged);
    }
}

}  // namespace rhombic
