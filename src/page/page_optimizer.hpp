// The page's search for the best rhombus on a site: rhombic-calc's search and goal, run a
// batch at a time for workers that run the quick decks elsewhere. Pure; no host.
//
// The search itself asks for its batches synchronously. The page cannot wait, so each step
// replays the search from the start on the values already known, up to the first batch with
// a candidate not yet run: that batch is the step's. The search depends only on the values,
// so the replay asks for the same batches, and the design found is rhombic-calc's.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "export/nec_deck.hpp"
#include "page/page_texts.hpp"
#include "model/rhombus_goal.hpp"
#include "model/rhombus_search.hpp"

namespace rhombic {

struct PageSearchInputs {
    SiteEntries site;
    ModelOptions options;   // the height among them; none for the default
    RhombusGoal goal;
};

class PageOptimizer {
public:
    explicit PageOptimizer(const PageSearchInputs& inputs);

    // Replays the search: the decks of the next batch, in the batch's order, or none when
    // the search has ended (then `result` holds its end).
    std::vector<std::string> step();

    // Takes nec2c's output (`necOutput`, empty when the run failed) for candidate `index`
    // of the last step's batch.
    void take(std::size_t index, std::string_view necOutput);

    // {"evaluations":n,"budget":n,"best":{...}|null} after a step; with "end","batches" once
    // the search has ended. best: {"side_m","leg_angle_deg","height_m","goal_dbi"}, each to
    // 17 digits (side and angle two decimals).
    std::string stateJson() const;

    // The best design's texts once the search has ended with one: PageText::Record as
    // `model --side --leg-angle --format json` names the rhombus, the deck as `optimize
    // --deck` writes it, the plan as `optimize --plan`; none without a best design.
    std::optional<std::string> bestText(PageText which) const;

private:
    using Key = std::tuple<double, double, double>;   // side, angle, height
    PageSearchInputs inputs_;
    RhombusSearchSpace space_;
    std::map<Key, std::optional<double>> values_;
    std::vector<RhombusCandidate> batch_;
    std::optional<RhombusSearchResult> result_;
    int evaluations_ = 0;
    int budget_ = 0;
    std::optional<RhombusEvaluation> best_;
};

}  // namespace rhombic
