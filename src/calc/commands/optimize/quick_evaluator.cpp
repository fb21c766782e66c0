// The quick runs: a run ahead is kept only when it gave a good result; a run of the batch that
// failed for the engine's sake (not a timeout or a deck too large) fails the search.
#include "calc/commands/optimize/quick_evaluator.hpp"

#include <algorithm>
#include <mutex>
#include <utility>
#include <variant>

#include "calc/commands/optimize/search_runs.hpp"
#include "engine/nec_engine.hpp"
#include "engine/run_decks.hpp"
#include "model/nec_output.hpp"
#include "model/rhombus_search.hpp"

namespace rhombic {

std::vector<std::optional<double>> QuickEvaluator::operator()(std::span<const RhombusCandidate> batch) {
    const std::size_t bands = options_.frequencies.size();
    std::vector<std::optional<QuickFigures>> runs(batch.size() * bands);
    const RhombusGoal& goal = goal_;
    // the rating only where the deck has the termination
    const std::optional<TerminationRating> rating =
        terminated(options_) ? options_.resistors : std::nullopt;
    // every deck of the batch not run ahead; those too large for the engine are left
    // out at once
    std::vector<std::string> decks;
    std::vector<std::size_t> runIndex;   // of each deck, its place in `runs`
    std::vector<RunEnd> ends(runs.size(), RunEnd::Ran);
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const RunKey key = keyOf(batch[index / bands], index % bands);
        if (const auto found = ranAhead_.find(key); found != ranAhead_.end()) {
            runs[index] = found->second;
            continue;
        }
        std::string deck = deckOf(key);
        if (deckSizeProblem(setting_, deck)) {
            ends[index] = RunEnd::TooLarge;
        } else {
            decks.push_back(std::move(deck));
            runIndex.push_back(index);
        }
    }
    // then those of the likely candidates, run only by engines the batch leaves idle
    const std::size_t needed = decks.size();
    std::vector<RunKey> aheadKeys;
    for (const RhombusCandidate& candidate : likely_) {
        for (std::size_t band = 0; band < bands; ++band) {
            const RunKey key = keyOf(candidate, band);
            if (ranAhead_.contains(key)) continue;
            std::string deck = deckOf(key);
            if (deckSizeProblem(setting_, deck)) continue;
            decks.push_back(std::move(deck));
            aheadKeys.push_back(key);
        }
    }
    likely_.clear();
    const std::vector<std::string_view> run(decks.begin(), decks.end());
    RunLimits limits = setting_.limits;
    limits.stop = stop_;
    limits.ahead = aheadKeys.size();
    std::mutex aheadLock;
    runDecks(*setting_.engine, run, limits, [&](std::size_t at, EngineResult result) {
        if (at >= needed) {   // a run ahead: kept only as a good result
            if (result.outcome != EngineOutcome::Done) return;
            std::variant<NecOutput, OutputError> parsed = parseNecOutput(result.text);
            if (std::holds_alternative<OutputError>(parsed)) return;
            const QuickFigures quick = readQuick(std::get<NecOutput>(parsed), goal, rating);
            const std::lock_guard<std::mutex> hold(aheadLock);
            ranAhead_.emplace(aheadKeys[at - needed], quick);
            return;
        }
        const std::size_t index = runIndex[at];
        switch (result.outcome) {
        case EngineOutcome::Done: break;
        case EngineOutcome::TimedOut: ends[index] = RunEnd::TimedOut; return;
        case EngineOutcome::Refused: ends[index] = RunEnd::TooLarge; return;
        case EngineOutcome::Stopped: return;   // a run Ctrl-C ended is no result
        default:
            if (stopped()) return;
            throw EngineProblem{result.message};
        }
        std::variant<NecOutput, OutputError> parsed = parseNecOutput(result.text, run[at]);
        if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
            throw EngineProblem{"the engine's output could not be read: " + error->message};
        }
        runs[index] = readQuick(std::get<NecOutput>(parsed), goal, rating);
    });
    std::vector<std::optional<double>> values;
    for (std::size_t c = 0; c < batch.size(); ++c) {
        const auto candidateEnds = std::span(ends).subspan(c * bands, bands);
        const auto has = [&](RunEnd end) {
            return std::find(candidateEnds.begin(), candidateEnds.end(), end) != candidateEnds.end();
        };
        if (has(RunEnd::TooLarge)) ++leftOut_;
        else if (has(RunEnd::TimedOut)) ++timedOut_;
        const CandidateGoal candidate = candidateGoal(
            std::span(runs).subspan(c * bands, bands), options_.request.over);
        if (candidate.goalDbi) {
            rated_.push_back({batch[c], *candidate.goalDbi, candidate.ratingShare});
        }
        values.push_back(candidate.value);
    }
    return values;
}


std::string unmodelledText(int leftOut, int timedOut, std::chrono::milliseconds timeout) {
    const auto candidates = [](int count) {
        return std::to_string(count) + (count == 1 ? " candidate" : " candidates");
    };
    std::string text;
    if (leftOut > 0) text += "; " + candidates(leftOut) + " left out as too large for the engine";
    if (timedOut > 0) {
        text += "; " + candidates(timedOut) + " past the engine timeout of " + durationText(timeout) +
                ", counted as failed";
    }
    return text;
}

}  // namespace rhombic
