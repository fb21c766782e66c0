// The rhombus search on the classic gain formula of a terminated rhombic (no engine): the
// optimum of each site within the budget, the same result however a batch is run,
// rejections, the stop flag, a site that takes nothing, several heights, the fold.
#include "model/rhombus_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/case_name.hpp"

namespace rhombic {
namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The gain on the axis at `elevationDeg` of a terminated rhombic over perfect ground, in
// dB: sin(A/2) / u * sin^2(pi L/lambda u) * 2 sin(2 pi h sin(elevation) / lambda), with
// u = 1 - cos(A/2) cos(elevation). It rises with the side, has a ridge in the angle that
// aligns the legs' lobes (u = lambda / 2L) and lesser ridges beside it.
struct ClassicAxisGain {
    double frequencyMHz;
    double elevationDeg = 10;

    double operator()(double sideM, double legAngleDeg, double heightM) const {
        const double wavelengthM = 300 / frequencyMHz;
        const double half = radians(legAngleDeg) / 2;
        const double elevation = radians(elevationDeg);
        const double u = 1 - std::cos(half) * std::cos(elevation);
        const double lobe = std::sin(std::numbers::pi * sideM / wavelengthM * u);
        const double ground =
            2 * std::sin(2 * std::numbers::pi * heightM * std::sin(elevation) / wavelengthM);
        const double field = std::sin(half) / u * lobe * lobe * std::abs(ground);
        return 20 * std::log10(std::max(field, 1e-6));
    }
    double operator()(const RhombusCandidate& c) const {
        return (*this)(c.sideM, c.legAngleDeg, c.heightM);
    }
};

// A batch evaluator of `goal`, in the batch's order.
template <typename Goal>
RhombusBatchEvaluator inOrder(Goal goal) {
    return [goal](std::span<const RhombusCandidate> batch) {
        std::vector<std::optional<double>> values;
        for (const RhombusCandidate& candidate : batch) values.push_back(goal(candidate));
        return values;
    };
}

RhombusSearchSpace spaceOf(double frequencyMHz, double maxWidthM, double maxLengthM,
                           std::vector<double> heightsM = {20}) {
    RhombusSearchSpace space;
    space.frequencyMHz = frequencyMHz;
    space.maxWidthM = maxWidthM;
    space.maxLengthM = maxLengthM;
    space.heightsM = std::move(heightsM);
    return space;
}

// The best value over the space by brute force, the side bounded by `longestM`: a scan at
// half a degree and a metre, then at a hundredth of each around the best point.
double bestByScan(const RhombusSearchSpace& space, const ClassicAxisGain& goal,
                  double longestM = 1e9) {
    struct Found {
        double angleDeg = 0;
        double sideM = 0;
        double value = -1e9;
    };
    struct Window {
        double fromDeg, toDeg, stepDeg, fromM, toM, stepM;
    };
    const auto scan = [&](const Window& w, double heightM, Found found) {
        for (double angle = w.fromDeg; angle <= w.toDeg; angle += w.stepDeg) {
            for (double side = w.fromM; side <= w.toM; side += w.stepM) {
                if (!rhombusFits(side, angle, space.maxWidthM, space.maxLengthM)) break;
                if (const double value = goal(side, angle, heightM); value > found.value) {
                    found = {angle, side, value};
                }
            }
        }
        return found;
    };
    const double shortestM = space.minSideQuarterWaves * quarterWaveM(space.frequencyMHz);
    double best = -1e9;
    for (const double heightM : space.heightsM) {
        const Found coarse = scan(
            {space.minLegAngleDeg, space.maxLegAngleDeg, 0.5, shortestM, longestM, 1}, heightM, {});
        const Found fine = scan({std::max(space.minLegAngleDeg, coarse.angleDeg - 0.6),
                                 std::min(space.maxLegAngleDeg, coarse.angleDeg + 0.6), 0.01,
                                 std::max(shortestM, coarse.sideM - 1.2),
                                 std::min(longestM, coarse.sideM + 1.2), 0.01},
                                heightM, coarse);
        best = std::max(best, fine.value);
    }
    return best;
}

bool onTheLattice(double value) {
    return std::abs(value * 100 - std::round(value * 100)) < 1e-6;
}

struct SiteCase {
    std::string_view name;
    double frequencyMHz;
    double maxWidthM;
    double maxLengthM;
    bool hundredths = false;   // the gains rounded to 0.01 dB, as the engine prints them
};

void PrintTo(const SiteCase& c, std::ostream* out) { *out << c.name; }

class RhombusSearchSiteTest : public testing::TestWithParam<SiteCase> {};

TEST_P(RhombusSearchSiteTest, FindsTheBestThatFitsWithinTheBudget) {
    const SiteCase& c = GetParam();
    const RhombusSearchSpace space = spaceOf(c.frequencyMHz, c.maxWidthM, c.maxLengthM);
    const ClassicAxisGain goal{c.frequencyMHz};
    const RhombusSearchResult result =
        searchRhombus(space, {}, inOrder([&](const RhombusCandidate& candidate) {
                          const double gainDb = goal(candidate);
                          return c.hundredths ? std::round(gainDb * 100) / 100 : gainDb;
                      }));

    // a ridge inside the site may take the whole budget, each step worth less than 0.01 dB
    EXPECT_TRUE(result.end == RhombusSearchEnd::Converged ||
                result.end == RhombusSearchEnd::BudgetUsed);
    EXPECT_LE(result.evaluations, 150);
    EXPECT_EQ(result.evaluations, static_cast<int>(result.trace.size()));
    ASSERT_TRUE(result.best.has_value());
    EXPECT_GE(goal(result.best->candidate), bestByScan(space, goal) - 0.1);
    for (const RhombusEvaluation& evaluation : result.trace) {
        const RhombusCandidate& candidate = evaluation.candidate;
        SCOPED_TRACE(testing::Message() << candidate.sideM << " m at " << candidate.legAngleDeg);
        EXPECT_TRUE(rhombusFits(candidate.sideM, candidate.legAngleDeg, c.maxWidthM, c.maxLengthM));
        EXPECT_TRUE(onTheLattice(candidate.sideM) && onTheLattice(candidate.legAngleDeg));
        EXPECT_GE(candidate.sideM, 4 * quarterWaveM(c.frequencyMHz));
        EXPECT_TRUE(candidate.legAngleDeg >= 10 && candidate.legAngleDeg <= 150);
    }
    const auto sameCandidate = [](const RhombusEvaluation& a, const RhombusEvaluation& b) {
        return a.candidate == b.candidate;
    };
    for (auto at = result.trace.begin(); at != result.trace.end(); ++at) {
        EXPECT_EQ(std::find_if(at + 1, result.trace.end(),
                               [&](const RhombusEvaluation& e) { return sameCandidate(*at, e); }),
                  result.trace.end())
            << "evaluated twice: " << at->candidate.sideM << " m at " << at->candidate.legAngleDeg;
    }
}

INSTANTIATE_TEST_SUITE_P(OptimumOnTheLengthLimit, RhombusSearchSiteTest, testing::Values(
    SiteCase{"TwentyMetresOn150By400", 14.2, 150, 400},
    SiteCase{"FortyMetresOn100By300", 7.1, 100, 300},
    SiteCase{"GainsInHundredthsOfADb", 14.2, 150, 400, true}), caseName<SiteCase>);
INSTANTIATE_TEST_SUITE_P(OptimumOnTheWidthLimit, RhombusSearchSiteTest, testing::Values(
    SiteCase{"NarrowStrip", 14.2, 40, 900}), caseName<SiteCase>);
INSTANTIATE_TEST_SUITE_P(OptimumInsideTheSite, RhombusSearchSiteTest, testing::Values(
    SiteCase{"OpenField", 14.2, 1000, 1000}), caseName<SiteCase>);

// The first case lands where the NEC search does: about 39 quarter waves at about 29 degrees,
// the whole length of the site; and it comes down to the finest step well within the budget.
TEST(RhombusSearch, FirstCaseTakesTheSiteLength) {
    const RhombusSearchResult result =
        searchRhombus(spaceOf(14.2, 150, 400), {}, inOrder(ClassicAxisGain{14.2}));
    EXPECT_EQ(result.end, RhombusSearchEnd::Converged);
    EXPECT_LE(result.evaluations, 100);
    ASSERT_TRUE(result.best.has_value());
    const RhombusCandidate& best = result.best->candidate;
    EXPECT_NEAR(best.sideM / quarterWaveM(14.2), 39, 1.5);
    EXPECT_NEAR(best.legAngleDeg, 29, 3);
    EXPECT_GT(rhombusLengthM(best.sideM, best.legAngleDeg), 399);
}

// The batches are the algorithm's: an evaluator that works backwards or in threads gives the
// same evaluations, in the same batches, and the same design.
TEST(RhombusSearch, SameResultHoweverTheBatchIsRun) {
    const ClassicAxisGain goal{14.2};
    const RhombusSearchSpace space = spaceOf(14.2, 150, 400, {15, 25});
    const RhombusBatchEvaluator backwards = [&](std::span<const RhombusCandidate> batch) {
        std::vector<std::optional<double>> values(batch.size());
        for (std::size_t i = batch.size(); i-- > 0;) values[i] = goal(batch[i]);
        return values;
    };
    const RhombusBatchEvaluator threaded = [&](std::span<const RhombusCandidate> batch) {
        constexpr std::size_t workers = 3;
        std::vector<std::optional<double>> values(batch.size());
        std::vector<std::thread> threads;
        for (std::size_t worker = 0; worker < workers; ++worker) {
            threads.emplace_back([&, worker] {
                for (std::size_t i = worker; i < batch.size(); i += workers) {
                    values[i] = goal(batch[i]);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        return values;
    };
    const RhombusSearchResult plain = searchRhombus(space, {}, inOrder(goal));
    for (const RhombusBatchEvaluator& evaluator : {backwards, threaded}) {
        const RhombusSearchResult other = searchRhombus(space, {}, evaluator);
        ASSERT_EQ(other.trace.size(), plain.trace.size());
        for (std::size_t i = 0; i < plain.trace.size(); ++i) {
            EXPECT_EQ(other.trace[i].candidate, plain.trace[i].candidate);
            EXPECT_EQ(other.trace[i].value, plain.trace[i].value);
            EXPECT_EQ(other.trace[i].batch, plain.trace[i].batch);
        }
        ASSERT_TRUE(other.best && plain.best);
        EXPECT_EQ(other.best->candidate, plain.best->candidate);
        EXPECT_EQ(other.end, plain.end);
    }
}

// The candidates told ahead of each batch are new, and many of them are asked for in the
// next batch; being told changes nothing the search does.
TEST(RhombusSearch, TellsTheLikelyNextCandidatesAndStaysTheSame) {
    const ClassicAxisGain goal{14.2};
    const RhombusSearchSpace space = spaceOf(14.2, 150, 400, {15, 25});
    std::vector<RhombusCandidate> asked;     // every candidate evaluated so far
    std::vector<RhombusCandidate> told;      // before the batch being run
    std::vector<RhombusCandidate> toldLast;  // before the batch before it
    int toldThenAsked = 0;
    int toldNew = 0;
    int toldTotal = 0;
    RhombusSearchSettings settings;
    settings.likelyNext = [&](std::span<const RhombusCandidate> likely) {
        told.assign(likely.begin(), likely.end());
    };
    const RhombusBatchEvaluator counting = [&](std::span<const RhombusCandidate> batch) {
        for (const RhombusCandidate& candidate : batch) {
            if (std::find(toldLast.begin(), toldLast.end(), candidate) != toldLast.end()) {
                ++toldThenAsked;
            }
        }
        for (const RhombusCandidate& candidate : told) {
            const bool seen = std::find(asked.begin(), asked.end(), candidate) != asked.end() ||
                              std::find(batch.begin(), batch.end(), candidate) != batch.end();
            if (!seen) ++toldNew;
        }
        toldTotal += static_cast<int>(told.size());
        asked.insert(asked.end(), batch.begin(), batch.end());
        toldLast = told;
        told.clear();
        return inOrder(goal)(batch);
    };
    const RhombusSearchResult withTold = searchRhombus(space, settings, counting);
    const RhombusSearchResult plain = searchRhombus(space, {}, inOrder(goal));
    EXPECT_EQ(toldNew, toldTotal);   // never one evaluated or in its batch
    EXPECT_GT(toldThenAsked, withTold.evaluations / 4) << toldTotal;
    ASSERT_EQ(withTold.trace.size(), plain.trace.size());
    for (std::size_t i = 0; i < plain.trace.size(); ++i) {
        EXPECT_EQ(withTold.trace[i].candidate, plain.trace[i].candidate);
        EXPECT_EQ(withTold.trace[i].batch, plain.trace[i].batch);
    }
}

// Sides over 190 m rejected (as resistors over their rating would be): the best of the rest.
TEST(RhombusSearch, ARejectedCandidateIsNeverTheDesign) {
    const ClassicAxisGain goal{14.2};
    const RhombusSearchSpace space = spaceOf(14.2, 150, 400);
    const RhombusSearchResult result =
        searchRhombus(space, {}, [&](std::span<const RhombusCandidate> batch) {
            std::vector<std::optional<double>> values;
            for (const RhombusCandidate& c : batch) {
                values.push_back(c.sideM > 190 ? std::nullopt : std::optional(goal(c)));
            }
            return values;
        });
    EXPECT_LE(result.evaluations, 150);
    ASSERT_TRUE(result.best.has_value());
    EXPECT_LE(result.best->candidate.sideM, 190);
    EXPECT_GE(*result.best->value, bestByScan(space, goal, 190) - 0.1);
}

TEST(RhombusSearch, EverythingRejectedLeavesNoDesign) {
    const RhombusSearchResult result =
        searchRhombus(spaceOf(14.2, 150, 400), {}, [](std::span<const RhombusCandidate> batch) {
            return std::vector<std::optional<double>>(batch.size());
        });
    EXPECT_EQ(result.end, RhombusSearchEnd::NothingAccepted);
    EXPECT_FALSE(result.best.has_value());
    EXPECT_GT(result.evaluations, 0);
}

// 5 m x 5 m takes no rhombus of a wavelength's side (21 m) at any angle from 10 to 150 degrees.
TEST(RhombusSearch, ASiteThatTakesNothingRunsNoEvaluation) {
    int batches = 0;
    const RhombusSearchResult result =
        searchRhombus(spaceOf(14.2, 5, 5), {}, [&](std::span<const RhombusCandidate> batch) {
            ++batches;
            return std::vector<std::optional<double>>(batch.size(), 0.0);
        });
    EXPECT_EQ(result.end, RhombusSearchEnd::NothingFits);
    EXPECT_FALSE(result.best.has_value());
    EXPECT_EQ(result.evaluations, 0);
    EXPECT_EQ(batches, 0);
}

// The flag set after the third batch: three batches, the best of them, a progress line each.
TEST(RhombusSearch, StopEndsWithTheBestSoFar) {
    std::atomic<bool> stop = false;
    std::vector<RhombusSearchProgress> reports;
    RhombusSearchSettings settings;
    settings.stop = &stop;
    settings.progress = [&](const RhombusSearchProgress& progress) {
        reports.push_back(progress);
        if (progress.batches == 3) stop = true;
    };
    const RhombusSearchResult result =
        searchRhombus(spaceOf(14.2, 150, 400), settings, inOrder(ClassicAxisGain{14.2}));
    EXPECT_EQ(result.end, RhombusSearchEnd::Stopped);
    EXPECT_EQ(result.batches, 3);
    ASSERT_EQ(reports.size(), 3U);
    EXPECT_EQ(reports.back().evaluations, result.evaluations);
    EXPECT_EQ(reports.back().budget, 150);
    EXPECT_TRUE(reports[0].evaluations < reports[1].evaluations &&
                reports[1].evaluations < reports[2].evaluations);
    ASSERT_TRUE(result.best.has_value());
    for (const RhombusEvaluation& evaluation : result.trace) {
        EXPECT_LE(*evaluation.value, *result.best->value);
        EXPECT_LT(evaluation.batch, 3);
    }
}

// Ctrl-C during the last batch: the evaluator cuts it short, and the search must not call
// that converged.
TEST(RhombusSearch, AStopDuringTheLastBatchIsAStop) {
    const RhombusSearchSpace space = spaceOf(14.2, 150, 400);
    const ClassicAxisGain goal{14.2};
    const int lastBatch = searchRhombus(space, {}, inOrder(goal)).batches;
    std::atomic<bool> stop = false;
    RhombusSearchSettings settings;
    settings.stop = &stop;
    int batch = 0;
    const RhombusSearchResult result =
        searchRhombus(space, settings, [&](std::span<const RhombusCandidate> candidates) {
            if (++batch == lastBatch) stop = true;
            std::vector<std::optional<double>> values;
            for (const RhombusCandidate& c : candidates) {
                values.push_back(stop ? std::nullopt : std::optional(goal(c)));
            }
            return values;
        });
    EXPECT_EQ(result.end, RhombusSearchEnd::Stopped);
    EXPECT_EQ(result.batches, lastBatch);
    EXPECT_TRUE(result.best.has_value());
}

// A flag already set, and a budget smaller than the grid and polls: each ends the search where
// it says, and never past the budget.
TEST(RhombusSearch, EndsEarlyAtTheFlagOrTheBudget) {
    struct EarlyEnd {
        std::string_view name;
        bool stopAtOnce;
        int evaluationsPerHeight;
        RhombusSearchEnd end;
        int evaluations;
    };
    constexpr std::array<EarlyEnd, 2> cases{{
        {"stopped before the first batch", true, 150, RhombusSearchEnd::Stopped, 0},
        {"a budget of 40", false, 40, RhombusSearchEnd::BudgetUsed, 40},
    }};
    for (const EarlyEnd& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> stop = c.stopAtOnce;
        RhombusSearchSettings settings;
        settings.stop = &stop;
        settings.evaluationsPerHeight = c.evaluationsPerHeight;
        const RhombusSearchResult result =
            searchRhombus(spaceOf(14.2, 150, 400), settings, inOrder(ClassicAxisGain{14.2}));
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.evaluations, c.evaluations);
        EXPECT_EQ(result.best.has_value(), c.evaluations > 0);
    }
}

// Over perfect ground the axis at 10 degrees is strongest at lambda / (4 sin 10) = 30.4 m.
TEST(RhombusSearch, SeveralHeightsKeepTheBest) {
    const ClassicAxisGain goal{14.2};
    const RhombusSearchSpace space = spaceOf(14.2, 150, 400, {10, 20, 30, 40});
    const RhombusSearchResult result = searchRhombus(space, {}, inOrder(goal));
    EXPECT_EQ(result.end, RhombusSearchEnd::Converged);
    EXPECT_LE(result.evaluations, 4 * 150);
    ASSERT_TRUE(result.best.has_value());
    EXPECT_EQ(result.best->candidate.heightM, 30);
    EXPECT_GE(*result.best->value, bestByScan(space, goal) - 0.1);
    ASSERT_EQ(result.bestAtHeight.size(), space.heightsM.size());
    for (std::size_t i = 0; i < space.heightsM.size(); ++i) {
        SCOPED_TRACE(testing::Message() << space.heightsM[i] << " m");
        ASSERT_TRUE(result.bestAtHeight[i].has_value());
        EXPECT_EQ(result.bestAtHeight[i]->candidate.heightM, space.heightsM[i]);
        EXPECT_GE(*result.bestAtHeight[i]->value,
                  bestByScan(spaceOf(14.2, 150, 400, {space.heightsM[i]}), goal) - 0.1);
    }
}

// The caller's fit test rules: a site edge a metre in from the double geometry's.
TEST(RhombusSearch, TheCallersFitTestDecides) {
    RhombusSearchSpace space = spaceOf(14.2, 150, 400);
    space.fits = [](double sideM, double legAngleDeg) {
        return rhombusFits(sideM, legAngleDeg, 149, 399);
    };
    const RhombusSearchResult result = searchRhombus(space, {}, inOrder(ClassicAxisGain{14.2}));
    ASSERT_TRUE(result.best.has_value());
    for (const RhombusEvaluation& evaluation : result.trace) {
        EXPECT_TRUE(space.fits(evaluation.candidate.sideM, evaluation.candidate.legAngleDeg));
    }
    const RhombusCandidate& best = result.best->candidate;
    EXPECT_GT(rhombusLengthM(best.sideM, best.legAngleDeg), 398.9);   // still the whole length
}

TEST(FoldGoal, WorstMeanAndARejection) {
    const std::vector<std::optional<double>> bands{18.5, 16.0, 20.0};
    EXPECT_EQ(foldGoal(bands, GoalFold::Worst), 16.0);
    EXPECT_EQ(foldGoal(bands, GoalFold::Mean), (18.5 + 16.0 + 20.0) / 3);
    const std::vector<std::optional<double>> oneRejected{18.5, std::nullopt, 20.0};
    EXPECT_EQ(foldGoal(oneRejected, GoalFold::Worst), std::nullopt);
    EXPECT_EQ(foldGoal(oneRejected, GoalFold::Mean), std::nullopt);
}

}  // namespace
}  // namespace rhombic
