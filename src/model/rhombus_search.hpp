// The search for the best rhombus on a site: side length and leg angle (and a height from a
// list) chosen by a goal that the caller computes in batches. Runs no engine itself.
//
// Side and angle lie on a lattice of whole centimetres and hundredths of a degree, so a
// design's shortest decimal text has at most two decimals and reads back as the same double.
// The geometry is in double, as the deck's is: it lies outside the calculator's arithmetic.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rhombic {

// The full angle at the feed and far corners is `legAngleDeg`:
// width = 2 side sin(angle / 2), length = 2 side cos(angle / 2).
double rhombusWidthM(double sideM, double legAngleDeg);
double rhombusLengthM(double sideM, double legAngleDeg);

// The rhombus fits when its width and length are at most the site's (an equal one fits).
bool rhombusFits(double sideM, double legAngleDeg, double maxWidthM, double maxLengthM);

// The quarter wave as the program reckons it: 300 / MHz / 4 m (300, not 299.79).
double quarterWaveM(double frequencyMHz);

// One rhombus to model: sideM a whole number of centimetres, legAngleDeg of hundredths of a
// degree, heightM one of the list given.
struct RhombusCandidate {
    double sideM;
    double legAngleDeg;
    double heightM;
    friend bool operator==(const RhombusCandidate&, const RhombusCandidate&) = default;
};

// Where the search may look. Precondition: frequencyMHz, maxWidthM, maxLengthM > 0;
// heightsM not empty; 0 < minLegAngleDeg <= maxLegAngleDeg < 180.
struct RhombusSearchSpace {
    double frequencyMHz = 0;       // sets the shortest side; the lowest of several bands
    double maxWidthM = 0;
    double maxLengthM = 0;
    std::vector<double> heightsM;  // each searched; the best of all is kept
    double minLegAngleDeg = 10;
    double maxLegAngleDeg = 150;
    double minSideQuarterWaves = 4;   // one wavelength: shorter is no rhombic worth the name
    // Whether a rhombus fits; must grow no more willing as the side grows. Empty:
    // rhombusFits in double. The command passes the calculator's own geometry, so that the
    // design it reports fits by the same figures it prints.
    std::function<bool(double sideM, double legAngleDeg)> fits;
};

// One evaluation as the search saw it; `value` empty when the caller rejected it.
struct RhombusEvaluation {
    RhombusCandidate candidate;
    std::optional<double> value;
    int batch;   // 0 for the first batch
};

// After each batch: for a progress line.
struct RhombusSearchProgress {
    int evaluations;
    int budget;
    int batches;
    std::optional<RhombusEvaluation> best;
};

struct RhombusSearchSettings {
    int evaluationsPerHeight = 150;   // the budget is this times the number of heights
    const std::atomic<bool>* stop = nullptr;   // read before and after each batch
    std::function<void(const RhombusSearchProgress&)> progress;   // empty: none
    // Told before each batch of the pattern searches the candidates, not yet evaluated and
    // not in the batch, that the next batch is likely to hold (empty: none), so that the
    // caller may evaluate them meanwhile on engines the batch leaves idle. What it is told
    // changes nothing the search does.
    std::function<void(std::span<const RhombusCandidate>)> likelyNext;
};

// The goal of each candidate in a batch, in the batch's order, finite; larger is better, empty
// rejects the candidate (over a rating, an invalid model). The same candidates must give
// the same values however the caller runs them. Called with a batch of at least one; an
// exception it throws passes through the search. Interrupted by the stop flag, it may
// reject what it did not finish: the search ends before the next batch.
using RhombusBatchEvaluator =
    std::function<std::vector<std::optional<double>>(std::span<const RhombusCandidate>)>;

enum class RhombusSearchEnd {
    Converged,         // every local search came down to its finest step
    BudgetUsed,        // the budget ran out first
    Stopped,           // the stop flag was set; the best so far
    NothingFits,       // no rhombus of the shortest side fits the site at any angle allowed
    NothingAccepted,   // every candidate evaluated was rejected
};

// The end as one word for records: "converged", "budget_used", "stopped", "nothing_fits",
// "nothing_accepted".
std::string_view searchEndWord(RhombusSearchEnd end);

struct RhombusSearchResult {
    RhombusSearchEnd end;
    std::optional<RhombusEvaluation> best;   // the first of the highest values; none when
                                             // nothing was accepted
    std::vector<std::optional<RhombusEvaluation>> bestAtHeight;   // as heightsM
    int evaluations;
    int batches;
    std::vector<RhombusEvaluation> trace;    // every evaluation, in the order asked for
};

// Searches the space. The first batch is a grid for every height: 16 angles on the
// site's boundary (the longest side that fits) and 8 at 70 % and at 45 % of it. From the
// best grid point of each height, and the best one at least 8 degrees from it, pattern
// searches run side by side, their polls in one batch a round, with steps of 4 degrees and
// 8 m halved down to 0.25 degree and 0.5 m. No candidate is evaluated twice. The batches,
// and so the result, depend only on the inputs and the values, never on how `evaluate`
// runs a batch. With nec2c, 14.2 MHz on 150 m x 400 m takes 93 evaluations in 10 batches.
RhombusSearchResult searchRhombus(const RhombusSearchSpace& space,
                                  const RhombusSearchSettings& settings,
                                  const RhombusBatchEvaluator& evaluate);

// One candidate's goal over several frequencies: the worst of them or their mean; empty
// when any is rejected. Precondition: values not empty.
enum class GoalFold { Worst, Mean };
std::optional<double> foldGoal(std::span<const std::optional<double>> values, GoalFold fold);

}  // namespace rhombic
