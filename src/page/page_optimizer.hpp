// The page's search for the best rhombus on a site: rhombic-calc's search and goal, run a
// batch at a time for workers that run the quick decks elsewhere. Pure; no host.
//
// The search itself asks for its batches synchronously. The page cannot wait, so each step
// replays the search from the start on the values already known, up to the first batch with
// a candidate not yet run: that batch is the step's. The search depends only on the values,
// so the replay asks for the same batches, and the design found is rhombic-calc's.
//
// The goal is optimize's: the axis at an elevation or the front's peak, or the path's modes
// between two places; over one or more frequencies (the worst or the mean), one or more
// heights, the resistors kept within their rating, and on a plain site or on a real one
// given as an outline, where the rhombus is turned to the bearing and placed with a margin.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// first: its PageText::Record comes before the record type of export/records.hpp
#include "page/page_texts.hpp"

#include "export/nec_deck.hpp"
#include "export/placed_rhombus.hpp"
#include "export/stakeout.hpp"
#include "model/rhombus_goal.hpp"
#include "model/rhombus_search.hpp"
#include "path/path_plan.hpp"
#include "site/site_design.hpp"
#include "site/site_outline.hpp"
#include "site/site_source.hpp"

namespace rhombic {

// Two places as the user typed them (a locator, degrees), and how many of the path's lowest
// modes the goal takes.
struct PagePathEntries {
    std::string from;
    std::string to;
    int modes = 2;
};

// A real site: its outline as GeoJSON or as lines "x,y" in metres, the margin kept from its
// edges, how far the axis may turn from the bearing, and the bearing itself where no path
// gives it.
struct PageSiteEntries {
    std::string outline;
    Single marginM = 0;
    Single toleranceDeg = 0;
    std::optional<Single> axisBearingDeg;
};

struct PageSearchInputs {
    SiteEntries site;        // the plain site; its frequency when `frequenciesMHz` is empty
    ModelOptions options;    // the height among them; none for the default
    RhombusGoal goal;        // kind Axis or Peak, the elevation and the fold over frequencies
    std::vector<Single> frequenciesMHz;   // each modelled; empty: the site's
    std::vector<Single> heightsM;         // each searched; empty: the options' height
    Single pepWatts = 0;                  // with resistorWatts: the rating kept; 0: none
    Single resistorWatts = 0;
    std::optional<PagePathEntries> path;  // the goal on the path's modes
    std::optional<PageSiteEntries> realSite;
};

// The path between two places as the page shows it before any search: the path record
// (export/path_output.hpp) with "modes", each mode's record, as JSON; or {"error":"..."}
// naming what cannot be read.
std::string pagePathJson(std::string_view from, std::string_view to);

// The path's modes as bands of angle for an elevation plot (elevationModeBands), its lowest
// `modes` the goal's; "" where a place cannot be read or the two are one.
std::string pagePathModeBands(std::string_view from, std::string_view to, int modes);

class PageOptimizer {
public:
    // The search of `inputs`, or its refusal (refusal()) where they cannot be searched.
    explicit PageOptimizer(const PageSearchInputs& inputs);
    PageOptimizer(const PageOptimizer&) = delete;   // its search's fit test points at it
    PageOptimizer& operator=(const PageOptimizer&) = delete;

    // Why the inputs cannot be searched, in words; "" when they can.
    const std::string& refusal() const { return refusal_; }

    // Replays the search: the decks of the next batch, a candidate's decks together in the
    // frequencies' order, or none when the search has ended (then `result` holds its end).
    std::vector<std::string> step();

    // The decks of the candidates the search is likely to ask for next (as rhombic-calc runs
    // them ahead on idle engines), after a step; none of them already run.
    const std::vector<std::string>& aheadDecks() const { return aheadDecks_; }

    // Takes nec2c's output (`necOutput`, empty when the run failed) for deck `index` of the
    // last step's batch; past its end, for deck `index` less the batch's size of aheadDecks.
    void take(std::size_t index, std::string_view necOutput);

    // {"evaluations":n,"budget":n,"best":{...}|null} after a step; with "end","batches" once
    // the search has ended; {"refused":"..."} for refused inputs. best: {"side_m",
    // "leg_angle_deg","height_m","goal_dbi"}, each to 17 digits (side and angle two
    // decimals).
    std::string stateJson() const;

    // The best design's texts once the search has ended with one: PageText::Record as
    // `model --side --leg-angle --format json` names the rhombus, the deck as `optimize
    // --deck` writes it, the plan as `optimize --plan` (on a real site, the site plan), each
    // at the first frequency; FiguresDeck and PlotTitle at frequency `band`; none without a
    // best design or past the frequencies.
    std::optional<std::string> bestText(PageText which, std::size_t band = 0) const;

    // The same texts of the table's design as rhombic-calc optimize models it beside the
    // best: the design table's at the lowest frequency (on a real site, the site's own),
    // placed at each frequency, at the best design's height; none where the best has none,
    // where the site is too narrow or too short for it, or past the frequencies.
    std::optional<std::string> tableText(PageText which, std::size_t band = 0) const;

    // The stake-out of the best design on the real site in `format`; none off a real site,
    // or for a format on the map when the site is not on it.
    std::optional<std::string> stakeout(StakeoutFormat format) const;

    // What the report says beside the figures once the search has ended with a design, as
    // JSON: {"frequencies_mhz":[..],"height_m":..,"path":{path record}|null,
    // "goal_modes":[{mode record,"sampled_from_deg","sampled_to_deg"}],"placement":{..}|null,
    // "on_map":bool}, the records as `optimize --format json` has them.
    std::string reportJson() const;

    // The path's modes for the best design's elevation plots (elevationModeBands), the
    // goal's among them; "" without a path.
    std::string modeBands() const;

    // The figures the optimizer adds to a model of the best design at one frequency, as
    // JSON: the path goal's gains in nec2c's output of its figures deck (`necOutput`),
    // "path_goal_dbi" and "mode_1F2_dbi"..., null where the output lacks one; with a rating,
    // "resistors" (the network's count), "watts_each" and "rating_share_each" for the
    // termination's share of the power `terminationShare`; {} with neither; "texts": each
    // of them as rhombic-calc optimize's text shows it ("-" for a gain the output lacks),
    // with the rating also "termination_w".
    std::string bandFiguresJson(std::string_view necOutput, double terminationShare) const;

private:
    // A candidate's run at one frequency: side, angle, height and the frequency's index.
    using RunKey = std::tuple<double, double, double, std::size_t>;
    RunKey keyOf(const RhombusCandidate& candidate, std::size_t band) const;
    std::string deckOf(const RhombusCandidate& candidate, std::size_t band) const;
    Single heightOf(double candidateHeightM) const;
    std::optional<std::string> rhombusText(PageText which, std::size_t band, RhombusShape rhombus) const;
    void refuse(std::string why) { refusal_ = std::move(why); }
    void takeSite(const PageSiteEntries& entries);
    void placeBest();

    PageSearchInputs inputs_;
    std::string refusal_;
    std::vector<Single> frequencies_;
    std::vector<Single> heights_;
    Single lowestMHz_ = 0;
    std::optional<TerminationRating> rating_;
    std::optional<PathRequest> pathRequest_;
    std::optional<PathPlan> plan_;
    std::vector<GoalMode> goalModes_;
    RhombusGoal goal_;
    // the real site: its source, outline and rules, and the best placed on it
    std::optional<SiteSource> source_;
    std::optional<SiteOutline> outline_;
    SiteRules rules_;
    std::optional<PlacedRhombus> placed_;
    std::optional<RhombusShape> table_;   // the table's design; none where it is refused
    RhombusSearchSpace space_;
    std::map<std::pair<double, double>, bool> fits_;   // side and angle: whether it fits
    std::map<RunKey, std::optional<QuickFigures>> runs_;
    std::vector<RunKey> batch_;      // of each deck of the last step
    std::vector<RunKey> ahead_;      // of each of aheadDecks_
    std::vector<std::string> aheadDecks_;
    std::optional<RhombusSearchResult> result_;
    int evaluations_ = 0;
    int budget_ = 0;
    std::optional<RhombusEvaluation> best_;
};

}  // namespace rhombic
