// The rhombus search: the feasible lattice, the grid, the pattern searches and the batches.
//
// Every decision is made on whole numbers (hundredths of a degree, centimetres) and on the
// caller's values compared exactly, so the same values give the same batches and design.
//
// One file past 400 lines: the lattice, the grid, the pattern searches and the batches share
// the search's state, which would otherwise pass whole between files.
#include "model/rhombus_search.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace rhombic {
namespace {

// The lattice: angles in hundredths of a degree, sides in centimetres.
constexpr int angleUnitsPerDeg = 100;
constexpr long sideUnitsPerM = 100;

// The coarse scan for the angles that fit: a quarter degree, then to the hundredth.
constexpr int angleScanStep = 25;

// The grid: angles at the centres of equal cells, on the boundary and at two insets.
constexpr int boundaryGridAngles = 16;
constexpr int insideGridAngles = 8;
constexpr std::array<long, 2> insideGridPercent{70, 45};   // of the longest side that fits

// A second start lies at least this far in angle from the first.
constexpr int secondStartApart = 800;

// Pattern steps: 4 degrees and 8 m at first, halved together, down to 0.25 degree and 0.5 m.
constexpr int firstAngleStep = 400;
constexpr long firstInsetStep = 800;
constexpr int finestAngleStep = 25;

double radiansOf(double degrees) { return degrees * std::numbers::pi / 180; }

struct Point {
    int heightIndex;
    int angle;   // hundredths of a degree
    long side;   // centimetres
    friend auto operator<=>(const Point&, const Point&) = default;
};

// The rhombi that fit: the angles allowed and, for each, the longest side on the lattice.
class Feasible {
public:
    explicit Feasible(const RhombusSearchSpace& space) : space_(space) {
        minSide_ = static_cast<long>(std::ceil(space.minSideQuarterWaves *
                                               quarterWaveM(space.frequencyMHz) *
                                               static_cast<double>(sideUnitsPerM)));
        const int lowest = static_cast<int>(std::ceil(space.minLegAngleDeg * angleUnitsPerDeg));
        const int highest =
            static_cast<int>(std::floor(space.maxLegAngleDeg * angleUnitsPerDeg));
        // The angles that take the shortest side form one run: find it on the coarse scan,
        // then widen each end to the hundredth.
        std::optional<int> first;
        std::optional<int> last;
        for (int angle = lowest; angle <= highest; angle += angleScanStep) {
            if (!takes(minSide_, angle)) continue;
            if (!first) first = angle;
            last = angle;
        }
        if (!first) return;
        lowAngle_ = *first;
        while (lowAngle_ - 1 >= lowest && takes(minSide_, lowAngle_ - 1)) --lowAngle_;
        highAngle_ = *last;
        while (highAngle_ + 1 <= highest && takes(minSide_, highAngle_ + 1)) ++highAngle_;
        any_ = true;
    }

    bool any() const { return any_; }
    int lowAngle() const { return lowAngle_; }
    int highAngle() const { return highAngle_; }
    int clampAngle(int angle) const { return std::clamp(angle, lowAngle_, highAngle_); }

    // The longest lattice side that fits at `angle` (one of the run): from the double
    // estimate, moved until the fit test itself decides; the shortest where none fits.
    long boundarySide(int angle) {
        if (const auto known = boundary_.find(angle); known != boundary_.end()) {
            return known->second;
        }
        const double halfAngle = radiansOf(degreesOf(angle)) / 2;
        const double estimateM = std::min(space_.maxWidthM / (2 * std::sin(halfAngle)),
                                          space_.maxLengthM / (2 * std::cos(halfAngle)));
        long fits = std::max(minSide_, static_cast<long>(std::floor(
                                           estimateM * static_cast<double>(sideUnitsPerM))));
        // the steps double away from the estimate until the test changes its answer, then
        // the last step is halved: a test dearer than the box's (a site's outline) is asked
        // a few dozen times, not once a centimetre
        long fails = 0;   // a side that does not fit, above `fits`
        if (takes(fits, angle)) {
            long step = 1;
            for (; takes(fits + step, angle); step *= 2) fits += step;
            fails = fits + step;
        } else {
            fails = fits;
            bool found = false;
            for (long step = 1; fails > minSide_ && !found; step *= 2) {
                const long lower = std::max(minSide_, fails - step);
                found = takes(lower, angle);
                (found ? fits : fails) = lower;
            }
            if (!found) fits = fails = minSide_;   // none fits: the shortest side
        }
        while (fails - fits > 1) {
            const long middle = fits + (fails - fits) / 2;
            (takes(middle, angle) ? fits : fails) = middle;
        }
        boundary_.emplace(angle, fits);
        return fits;
    }

    // The point at `angle` (clamped into the run) `inset` inside the boundary, the inset
    // clamped so that the side stays from the shortest to the longest that fits.
    Point at(int heightIndex, int angle, long inset) {
        const int clamped = clampAngle(angle);
        const long longest = boundarySide(clamped);
        return {heightIndex, clamped, longest - std::clamp(inset, 0L, longest - minSide_)};
    }

    static double degreesOf(int angle) { return angle / static_cast<double>(angleUnitsPerDeg); }
    static double metresOf(long side) { return static_cast<double>(side) / sideUnitsPerM; }

private:
    bool takes(long side, int angle) const {
        const double sideM = metresOf(side);
        const double angleDeg = degreesOf(angle);
        return space_.fits ? space_.fits(sideM, angleDeg)
                           : rhombusFits(sideM, angleDeg, space_.maxWidthM, space_.maxLengthM);
    }

    const RhombusSearchSpace& space_;
    long minSide_ = 0;
    int lowAngle_ = 0;
    int highAngle_ = 0;
    bool any_ = false;
    std::map<int, long> boundary_;
};

// What has been evaluated, by point: the index into the trace.
class Evaluations {
public:
    Evaluations(const RhombusSearchSpace& space, const RhombusSearchSettings& settings,
                const RhombusBatchEvaluator& evaluate)
        : space_(space), settings_(settings), evaluate_(evaluate),
          budget_(settings.evaluationsPerHeight * static_cast<int>(space.heightsM.size())) {}

    bool known(const Point& point) const { return index_.contains(point); }

    // The value at an evaluated, accepted point.
    std::optional<double> value(const Point& point) const {
        const auto found = index_.find(point);
        if (found == index_.end()) return std::nullopt;
        return trace_[found->second].value;
    }

    // Evaluates the new points of `points`, in their order and at most the budget left,
    // as one batch, telling the caller first of the new points of `ahead`, which it may
    // evaluate meanwhile. False when the stop flag, set before the batch or during it, ends
    // the search.
    bool run(const std::vector<Point>& points, const std::vector<Point>& ahead = {}) {
        std::vector<Point> fresh;
        for (const Point& point : points) {
            if (known(point) || std::find(fresh.begin(), fresh.end(), point) != fresh.end()) {
                continue;
            }
            if (static_cast<int>(trace_.size() + fresh.size()) == budget_) {
                budgetShort_ = true;
                break;
            }
            fresh.push_back(point);
        }
        if (fresh.empty()) return true;
        if (settings_.stop != nullptr && settings_.stop->load()) return false;
        std::vector<RhombusCandidate> candidates;
        candidates.reserve(fresh.size());
        for (const Point& point : fresh) candidates.push_back(candidateAt(point));
        if (settings_.likelyNext) {
            std::vector<RhombusCandidate> likely;
            std::vector<Point> taken;
            for (const Point& point : ahead) {
                if (known(point) ||
                    std::find(fresh.begin(), fresh.end(), point) != fresh.end() ||
                    std::find(taken.begin(), taken.end(), point) != taken.end()) {
                    continue;
                }
                taken.push_back(point);
                likely.push_back(candidateAt(point));
            }
            settings_.likelyNext(likely);
        }
        const std::vector<std::optional<double>> values = evaluate_(candidates);
        assert(values.size() == candidates.size());   // one value for each candidate
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            assert(!values[i] || std::isfinite(*values[i]));   // a value is a number
            index_.emplace(fresh[i], trace_.size());
            trace_.push_back({candidates[i], values[i], batches_});
            heightOf_.push_back(static_cast<std::size_t>(fresh[i].heightIndex));
            const RhombusEvaluation& added = trace_.back();
            if (added.value && (!best_ || *added.value > *best_->value)) best_ = added;
        }
        ++batches_;
        if (settings_.progress) {
            settings_.progress({static_cast<int>(trace_.size()), budget_, batches_, best_});
        }
        // set during the batch: its rejections may be the evaluator cut short
        return settings_.stop == nullptr || !settings_.stop->load();
    }

    RhombusCandidate candidateAt(const Point& point) const {
        return {Feasible::metresOf(point.side), Feasible::degreesOf(point.angle),
                space_.heightsM[static_cast<std::size_t>(point.heightIndex)]};
    }

    bool budgetLeft() const { return static_cast<int>(trace_.size()) < budget_; }
    bool budgetShort() const { return budgetShort_; }

    RhombusSearchResult result(RhombusSearchEnd end) {
        std::vector<std::optional<RhombusEvaluation>> bestAtHeight(space_.heightsM.size());
        for (std::size_t i = 0; i < trace_.size(); ++i) {
            std::optional<RhombusEvaluation>& best = bestAtHeight[heightOf_[i]];
            if (trace_[i].value && (!best || *trace_[i].value > *best->value)) best = trace_[i];
        }
        return {end, best_, std::move(bestAtHeight), static_cast<int>(trace_.size()), batches_,
                std::move(trace_)};
    }

private:
    const RhombusSearchSpace& space_;
    const RhombusSearchSettings& settings_;
    const RhombusBatchEvaluator& evaluate_;
    int budget_;
    std::map<Point, std::size_t> index_;
    std::vector<RhombusEvaluation> trace_;
    std::vector<std::size_t> heightOf_;   // the height index of each evaluation
    std::optional<RhombusEvaluation> best_;
    int batches_ = 0;
    bool budgetShort_ = false;
};

// A pattern search in (angle, inset from the boundary), so that a step in angle from the
// boundary slides along it. Each round polls the last move repeated (twice as far each time
// the repeat pays, to run along a ridge) and the eight points a step away, axes and
// diagonals; it moves to the best that beats the centre, and halves both steps when none does.
class PatternSearch {
public:
    PatternSearch(Point centre, double value, long inset)
        : centre_(centre), value_(value), inset_(inset) {}

    bool active() const { return active_; }
    const Point& centre() const { return centre_; }
    void retire() { active_ = false; }

    // The points of this round's poll, the repeated move first.
    const std::vector<Point>& poll(Feasible& feasible) {
        polled_.clear();
        const auto add = [&](int angleMove, long insetMove) {
            const Point point = feasible.at(centre_.heightIndex, centre_.angle + angleMove,
                                            inset_ + insetMove);
            if (point != centre_ && std::find(polled_.begin(), polled_.end(), point) ==
                                        polled_.end()) {
                polled_.push_back(point);
            }
        };
        repeated_.reset();
        if (lastAngleMove_ != 0 || lastInsetMove_ != 0) {
            add(lastAngleMove_, lastInsetMove_);
            if (!polled_.empty()) repeated_ = polled_.front();
        }
        for (const int angleSign : {1, 0, -1}) {
            for (const int insetSign : {1, 0, -1}) {
                add(angleSign * angleStep_, insetSign * insetStep_);
            }
        }
        return polled_;
    }

    // Takes the poll's values: a move, a finer step, or the end.
    void advance(const Evaluations& evaluations, Feasible& feasible) {
        std::optional<Point> bestPoint;
        double bestValue = value_;
        for (const Point& point : polled_) {
            const std::optional<double> value = evaluations.value(point);
            if (value && *value > bestValue) {   // strictly better: a tie does not move
                bestPoint = point;
                bestValue = *value;
            }
        }
        if (bestPoint) {
            moveTo(*bestPoint, bestValue, feasible);
        } else {
            refine();
        }
    }

    // The points the next round is likely to poll, given this round's poll: those of the
    // finer step where no point of it beats the centre, and those after the move repeated
    // where that one does.
    std::vector<Point> likelyNext(Feasible& feasible) const {
        std::vector<Point> points;
        PatternSearch stayed = *this;
        stayed.refine();
        if (stayed.active_) points = stayed.poll(feasible);
        if (repeated_) {
            PatternSearch moved = *this;
            moved.moveTo(*repeated_, value_, feasible);
            const std::vector<Point>& after = moved.poll(feasible);
            points.insert(points.end(), after.begin(), after.end());
        }
        return points;
    }

private:
    void moveTo(const Point& point, double value, Feasible& feasible) {
        const long inset = feasible.boundarySide(point.angle) - point.side;
        // the move repeated paid: try twice as far next
        const int speedUp = point == repeated_ ? 2 : 1;
        lastAngleMove_ = speedUp * (point.angle - centre_.angle);
        lastInsetMove_ = speedUp * (inset - inset_);
        centre_ = point;
        value_ = value;
        inset_ = inset;
    }

    void refine() {
        lastAngleMove_ = 0;
        lastInsetMove_ = 0;
        angleStep_ /= 2;
        insetStep_ /= 2;
        if (angleStep_ < finestAngleStep) active_ = false;
    }

    Point centre_;
    double value_;
    long inset_;
    int angleStep_ = firstAngleStep;
    long insetStep_ = firstInsetStep;
    int lastAngleMove_ = 0;
    long lastInsetMove_ = 0;
    bool active_ = true;
    std::vector<Point> polled_;
    std::optional<Point> repeated_;   // the poll's point of the last move repeated
};

// The angle at the centre of cell `cell` of `cells` equal cells of the run.
int cellCentre(const Feasible& feasible, int cell, int cells) {
    const int span = feasible.highAngle() - feasible.lowAngle();
    return feasible.lowAngle() + ((2 * cell + 1) * span) / (2 * cells);
}

// The grid of one height: the boundary first, then each inset row.
std::vector<Point> gridPoints(Feasible& feasible, int heightIndex) {
    std::vector<Point> points;
    for (int cell = 0; cell < boundaryGridAngles; ++cell) {
        const int angle = cellCentre(feasible, cell, boundaryGridAngles);
        points.push_back(feasible.at(heightIndex, angle, 0));
    }
    for (const long percent : insideGridPercent) {
        for (int cell = 0; cell < insideGridAngles; ++cell) {
            const int angle = cellCentre(feasible, cell, insideGridAngles);
            const long longest = feasible.boundarySide(angle);
            points.push_back(feasible.at(heightIndex, angle, longest - (longest * percent) / 100));
        }
    }
    return points;
}

// The starts of one height: its best grid point and, if there is one, the best at least
// `secondStartApart` from it in angle.
std::vector<PatternSearch> startsOf(const std::vector<Point>& grid, const Evaluations& evaluations,
                                    Feasible& feasible) {
    std::vector<std::pair<Point, double>> accepted;
    for (const Point& point : grid) {
        if (const std::optional<double> value = evaluations.value(point)) {
            accepted.emplace_back(point, *value);
        }
    }
    // best first; among equal values the earlier grid point
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<PatternSearch> starts;
    for (const auto& [point, value] : accepted) {
        if (!starts.empty() &&
            std::abs(point.angle - starts.front().centre().angle) < secondStartApart) {
            continue;
        }
        starts.emplace_back(point, value, feasible.boundarySide(point.angle) - point.side);
        if (starts.size() == 2) break;
    }
    return starts;
}

// The grid of each of `heights` heights, every point also added to `batch`.
std::vector<std::vector<Point>> gridsOf(Feasible& feasible, int heights,
                                        std::vector<Point>& batch) {
    std::vector<std::vector<Point>> grids;
    for (int height = 0; height < heights; ++height) {
        grids.push_back(gridPoints(feasible, height));
        batch.insert(batch.end(), grids.back().begin(), grids.back().end());
    }
    return grids;
}

// Up to two starts a height, the heights in turn.
std::vector<PatternSearch> allStarts(const std::vector<std::vector<Point>>& grids,
                                     const Evaluations& evaluations, Feasible& feasible) {
    std::vector<PatternSearch> searches;
    for (const std::vector<Point>& grid : grids) {
        for (PatternSearch& start : startsOf(grid, evaluations, feasible)) {
            searches.push_back(std::move(start));
        }
    }
    return searches;
}

// The polls of every search still running, in one batch.
void pollAll(std::vector<PatternSearch>& searches, Feasible& feasible, std::vector<Point>& batch) {
    batch.clear();
    for (PatternSearch& search : searches) {
        if (!search.active()) continue;
        const std::vector<Point>& polled = search.poll(feasible);
        batch.insert(batch.end(), polled.begin(), polled.end());
    }
}

// Retires each search come to where an earlier one stands or ended: nothing new to find.
void retireRepeats(std::vector<PatternSearch>& searches) {
    for (std::size_t later = 1; later < searches.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (searches[earlier].centre() == searches[later].centre()) {
                searches[later].retire();
            }
        }
    }
}

// Runs the `searches` side by side, one batch a round, until every one has ended, the budget
// is used or the run is stopped.
RhombusSearchResult runSearches(std::vector<PatternSearch>& searches, Evaluations& evaluations,
                                Feasible& feasible) {
    std::vector<Point> batch;
    for (;;) {
        pollAll(searches, feasible, batch);
        if (batch.empty()) return evaluations.result(RhombusSearchEnd::Converged);
        if (!evaluations.budgetLeft() &&
            std::any_of(batch.begin(), batch.end(),
                        [&](const Point& point) { return !evaluations.known(point); })) {
            return evaluations.result(RhombusSearchEnd::BudgetUsed);
        }
        std::vector<Point> ahead;
        for (const PatternSearch& search : searches) {
            if (!search.active()) continue;
            const std::vector<Point> likely = search.likelyNext(feasible);
            ahead.insert(ahead.end(), likely.begin(), likely.end());
        }
        if (!evaluations.run(batch, ahead)) return evaluations.result(RhombusSearchEnd::Stopped);
        for (PatternSearch& search : searches) {
            if (search.active()) search.advance(evaluations, feasible);
        }
        retireRepeats(searches);
        if (evaluations.budgetShort()) return evaluations.result(RhombusSearchEnd::BudgetUsed);
    }
}

}  // namespace

double rhombusWidthM(double sideM, double legAngleDeg) {
    return 2 * sideM * std::sin(radiansOf(legAngleDeg) / 2);
}

double rhombusLengthM(double sideM, double legAngleDeg) {
    return 2 * sideM * std::cos(radiansOf(legAngleDeg) / 2);
}

bool rhombusFits(double sideM, double legAngleDeg, double maxWidthM, double maxLengthM) {
    return rhombusWidthM(sideM, legAngleDeg) <= maxWidthM &&
           rhombusLengthM(sideM, legAngleDeg) <= maxLengthM;
}

double quarterWaveM(double frequencyMHz) { return (300 / frequencyMHz) / 4; }

RhombusSearchResult searchRhombus(const RhombusSearchSpace& space,
                                  const RhombusSearchSettings& settings,
                                  const RhombusBatchEvaluator& evaluate) {
    // the space as documented
    assert(space.frequencyMHz > 0 && space.maxWidthM > 0 && space.maxLengthM > 0);
    assert(!space.heightsM.empty());
    assert(space.minLegAngleDeg > 0 && space.minLegAngleDeg <= space.maxLegAngleDeg &&
           space.maxLegAngleDeg < 180);
    Feasible feasible(space);
    Evaluations evaluations(space, settings, evaluate);
    if (!feasible.any()) return evaluations.result(RhombusSearchEnd::NothingFits);

    // The grid of every height in one batch.
    std::vector<Point> batch;
    const std::vector<std::vector<Point>> grids =
        gridsOf(feasible, static_cast<int>(space.heightsM.size()), batch);
    if (!evaluations.run(batch)) return evaluations.result(RhombusSearchEnd::Stopped);

    // Up to two starts a height, all searched side by side.
    std::vector<PatternSearch> searches = allStarts(grids, evaluations, feasible);
    if (searches.empty()) return evaluations.result(RhombusSearchEnd::NothingAccepted);
    return runSearches(searches, evaluations, feasible);
}

std::optional<double> foldGoal(std::span<const std::optional<double>> values, GoalFold fold) {
    assert(!values.empty());   // at least one frequency
    double worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) return std::nullopt;
        worst = i == 0 ? *values[i] : std::min(worst, *values[i]);
        sum += *values[i];
    }
    return fold == GoalFold::Worst ? worst : sum / static_cast<double>(values.size());
}

std::string_view searchEndWord(RhombusSearchEnd end) {
    switch (end) {
    case RhombusSearchEnd::Converged: return "converged";
    case RhombusSearchEnd::BudgetUsed: return "budget_used";
    case RhombusSearchEnd::Stopped: return "stopped";
    case RhombusSearchEnd::NothingFits: return "nothing_fits";
    case RhombusSearchEnd::NothingAccepted: return "nothing_accepted";
    }
    return {};
}

}  // namespace rhombic
