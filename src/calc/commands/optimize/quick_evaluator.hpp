// optimize's quick runs: each batch of the search's candidates as decks of the goal's
// directions only, run side by side (those the search will likely ask for next on the engines
// left idle), each read into the goal's value at every frequency.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "calc/commands/model_runs.hpp"
#include "calc/commands/optimize/optimize_setup.hpp"
#include "export/calculation.hpp"
#include "model/rhombus_goal.hpp"
#include "model/rhombus_search.hpp"

namespace rhombic {

// Every quick run of the search, to say what would qualify when nothing does.
struct RatedCandidate {
    RhombusCandidate candidate;
    double goalDbi;       // over the frequencies, the rating aside
    double ratingShare;   // the most any frequency asks of a resistor
};

class QuickEvaluator {
public:
    QuickEvaluator(const OptimizeSetup& options, const std::atomic<bool>* stop,
                   const EngineSetting& setting, std::string_view version)
        : options_(options), goal_(goalOf(options)), stop_(stop), setting_(setting),
          version_(version) {}

    // The candidates the search is likely to ask for next, to run on engines left idle.
    void likelyNext(std::span<const RhombusCandidate> candidates) {
        likely_.assign(candidates.begin(), candidates.end());
    }

    // The goal's value of each candidate of `batch`, none where it has none (a run that gave
    // none, or a rating it fails). Throws EngineProblem where the engine fails.
    std::vector<std::optional<double>> operator()(std::span<const RhombusCandidate> batch);

    const std::vector<RatedCandidate>& rated() const { return rated_; }
    // The candidates left out as too large for the engine, and those whose run timed out.
    int leftOut() const { return leftOut_; }
    int timedOut() const { return timedOut_; }
    std::chrono::milliseconds timeout() const { return setting_.timeout; }

    DesignResult rhombusAt(Single frequencyMHz, const RhombusCandidate& candidate) const {
        return siteRhombus(frequencyMHz, options_.request.maxWidthM, options_.request.maxLengthM,
                           latticeSingle(candidate.sideM), latticeSingle(candidate.legAngleDeg));
    }

    Single heightOf(const RhombusCandidate& candidate) const {
        for (const Single height : options_.heights) {
            if (static_cast<double>(height) == candidate.heightM) return height;
        }
        return options_.heights.front();
    }

private:
    enum class RunEnd { Ran, TooLarge, TimedOut };

    bool stopped() const { return stop_ != nullptr && stop_->load(); }

    // A candidate's run at one band: side, angle, height and the band's index.
    using RunKey = std::tuple<double, double, double, std::size_t>;

    static RunKey keyOf(const RhombusCandidate& candidate, std::size_t band) {
        return {candidate.sideM, candidate.legAngleDeg, candidate.heightM, band};
    }

    std::string deckOf(const RunKey& key) const {
        const RhombusCandidate candidate{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        return quickDeck(options_.frequencies[std::get<3>(key)], options_.request.maxWidthM,
                         options_.request.maxLengthM, candidate,
                         deckOptions(options_, heightOf(candidate)), goal_, version_);
    }

    const OptimizeSetup& options_;
    RhombusGoal goal_;
    std::vector<RhombusCandidate> likely_;
    std::map<RunKey, QuickFigures> ranAhead_;   // the runs made ahead of need, as read
    const std::atomic<bool>* stop_;
    const EngineSetting& setting_;
    std::string_view version_;
    std::vector<RatedCandidate> rated_;
    int leftOut_ = 0;
    int timedOut_ = 0;
};

// "; 3 candidates left out as too large for the engine; 2 candidates past the engine timeout
// of 60 s, counted as failed": what the search could not model, for its end line; "" when
// it modelled all.
std::string unmodelledText(int leftOut, int timedOut, std::chrono::milliseconds timeout);

}  // namespace rhombic
