// The search's goal: what a quick run's output says of a candidate, the fold over the
// frequencies with the rating, and the quick deck's few directions.
#include "model/rhombus_goal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "model/nec_output.hpp"

namespace rhombic {
namespace {

// A good quick run: 800 ohm at the feed, 60 % efficient, the axis at 10 degrees up (theta 80)
// only, 19.5 dBi; with the termination's current as given.
NecOutput quickOutput(double gainDbi, std::complex<double> terminationA = {0.01, 0}) {
    NecOutput output;
    output.feeds.push_back({1, 1, {1, 0}, {0.00125, 0}, {800, 0}, 0.000625});
    output.budget = {0.000625, 0.000375, 0.00025, 0, 60};
    output.currents.push_back({100, 4, 1, terminationA});
    PatternTable table{80, 0, 1, 0, 0, 1, {{0, 0, gainDbi}}, std::nullopt};
    output.patterns.push_back(table);
    return output;
}

TEST(ReadQuick, TakesTheAxisGainOrRejectsAnInvalidModel) {
    const RhombusGoal axis{GoalKind::Axis, 10, GoalFold::Worst};
    EXPECT_EQ(readQuick(quickOutput(19.5), axis, std::nullopt).goalDbi, 19.5);

    NecOutput noResistance = quickOutput(19.5);
    noResistance.feeds.front().impedanceOhm = {0, 10};
    NecOutput overUnity = quickOutput(19.5);
    overUnity.budget.efficiencyPercent = 100.5;
    NecOutput noFeed = quickOutput(19.5);
    noFeed.feeds.clear();
    for (const NecOutput& output : {noResistance, overUnity, noFeed}) {
        EXPECT_EQ(readQuick(output, axis, std::nullopt).goalDbi, std::nullopt);
    }
    // the axis at another elevation than the run's: no figure, so no goal
    const RhombusGoal higher{GoalKind::Axis, 20, GoalFold::Worst};
    EXPECT_EQ(readQuick(quickOutput(19.5), higher, std::nullopt).goalDbi, std::nullopt);
}

TEST(ReadQuick, RatesTheTerminationOnlyWithARating) {
    const RhombusGoal axis;
    // 0.01 A through 800 ohm: 0.04 W of 0.000625 W in, a share of 64; at 100 W PEP on
    // 8 resistors of 1000 W each, 800 W each: 0.8 of the rating
    const TerminationRating rating{8, 100, 1000};
    EXPECT_DOUBLE_EQ(readQuick(quickOutput(19.5), axis, rating).ratingShare, 0.8);
    EXPECT_EQ(readQuick(quickOutput(19.5), axis, std::nullopt).ratingShare, 0);
    NecOutput noCurrent = quickOutput(19.5);
    noCurrent.currents.clear();
    EXPECT_EQ(readQuick(noCurrent, axis, rating).goalDbi, std::nullopt);
}

TEST(CandidateGoal, FoldsTheFrequenciesAndRejectsWhatIsOverItsRating) {
    struct Case {
        const char* what;
        std::vector<std::optional<QuickFigures>> runs;
        GoalFold over;
        std::optional<double> value;
        std::optional<double> goalDbi;
    };
    const std::vector<Case> cases{
        {"worst", {QuickFigures{19, 0.5}, QuickFigures{17, 0.9}}, GoalFold::Worst, 17, 17},
        {"mean", {QuickFigures{19, 0.5}, QuickFigures{17, 0.9}}, GoalFold::Mean, 18, 18},
        {"at the rating", {QuickFigures{19, 1}}, GoalFold::Worst, 19, 19},
        {"over it at one", {QuickFigures{19, 0.5}, QuickFigures{17, 1.01}}, GoalFold::Worst,
         std::nullopt, 17},
        {"one invalid", {QuickFigures{19, 0.5}, QuickFigures{std::nullopt, 0}}, GoalFold::Mean,
         std::nullopt, std::nullopt},
        {"one not run", {QuickFigures{19, 0.5}, std::nullopt}, GoalFold::Worst, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CandidateGoal goal = candidateGoal(c.runs, c.over);
        EXPECT_EQ(goal.value, c.value);
        EXPECT_EQ(goal.goalDbi, c.goalDbi);
    }
}

TEST(QuickDeck, AsksForTheGoalsDirectionsAndTheTerminationsCurrentAlone) {
    const RhombusCandidate candidate{206.63, 29.12, 20};
    ModelOptions options;
    options.heightM = 20.0f;
    struct Case {
        RhombusGoal goal;
        std::string card;
    };
    for (const Case& c : {Case{{GoalKind::Axis, 10, GoalFold::Worst},
                               "RP 0 1 1 1000 80.0 0.0 0.0 0.0\n"},
                          Case{{GoalKind::Peak, 10, GoalFold::Worst},
                               "RP 0 41 61 1000 50.0 -45.0 1.0 1.5\n"}}) {
        const std::string deck = quickDeck(14.2f, 150, 400, candidate, options, c.goal, "test");
        EXPECT_NE(deck.find("PT 0 4 1 1\n"), std::string::npos);
        EXPECT_NE(deck.find(c.card), std::string::npos) << deck;
        EXPECT_EQ(deck.find("RP "), deck.rfind("RP "));   // one pattern card
    }
}

TEST(SiteRhombus, FitsByTheLatticeSinglesAnEqualMeasureIncluded) {
    // side 206.63 m at 29.12 degrees: 103.890884 m x 399.98816 m as the records print them
    EXPECT_EQ(latticeSingle(206.63), 206.63f);
    const DesignResult fitted = siteRhombus(14.2f, 150, 400, 206.63f, 29.12f);
    EXPECT_EQ(fitted.outcome, SearchOutcome::Fitted);
    const Single width = fitted.sheet.antennaWidthM;
    const Single length = fitted.sheet.antennaLengthM;
    EXPECT_EQ(siteRhombus(14.2f, width, length, 206.63f, 29.12f).outcome, SearchOutcome::Fitted);
    const Single belowWidth = std::nextafter(width, 0.0f);
    const Single belowLength = std::nextafter(length, 0.0f);
    EXPECT_EQ(siteRhombus(14.2f, belowWidth, belowLength, 206.63f, 29.12f).outcome,
              SearchOutcome::TooWide);
    EXPECT_EQ(siteRhombus(14.2f, width, belowLength, 206.63f, 29.12f).outcome,
              SearchOutcome::TooLong);
}

}  // namespace
}  // namespace rhombic
