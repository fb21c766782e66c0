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
    const RhombusGoal axis{GoalKind::Axis, 10, GoalFold::Worst, {}};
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
    const RhombusGoal higher{GoalKind::Axis, 20, GoalFold::Worst, {}};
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
    for (const Case& c : {Case{{GoalKind::Axis, 10, GoalFold::Worst, {}},
                               "RP 0 1 1 1000 80.0 0.0 0.0 0.0\n"},
                          Case{{GoalKind::Peak, 10, GoalFold::Worst, {}},
                               "RP 0 41 61 1000 50.0 -45.0 1.0 1.5\n"},
                          // the path's 3 to 5 and 9 degrees: the axis from 9 down to 3
                          Case{{GoalKind::Path, 0, GoalFold::Worst, {3, 4, 5, 9}},
                               "RP 0 7 1 1000 81.0 0.0 1.0 0.0\n"}}) {
        const std::string deck = quickDeck(14.2f, 150, 400, candidate, options, c.goal, "test");
        EXPECT_NE(deck.find("PT 0 4 1 1\n"), std::string::npos);
        EXPECT_NE(deck.find(c.card), std::string::npos) << deck;
        EXPECT_EQ(deck.find("RP "), deck.rfind("RP "));   // one pattern card
    }
}

// A quick run of the path goal's deck: the axis every degree from `lowest` up, the gains given.
NecOutput pathOutput(double lowest, const std::vector<double>& gainsDbi) {
    NecOutput output = quickOutput(0);
    PatternTable& table = output.patterns.front();
    table.thetaCount = static_cast<int>(gainsDbi.size());
    table.thetaStartDeg = 90 - lowest - static_cast<double>(gainsDbi.size() - 1);
    table.thetaStepDeg = 1;
    table.gains.clear();
    for (std::size_t i = 0; i < gainsDbi.size(); ++i) {   // from the highest elevation down
        table.gains.push_back({0, 0, gainsDbi[gainsDbi.size() - 1 - i]});
    }
    return output;
}

TEST(GoalModes, SampleEachModeEveryWholeDegreeOrNearItsMiddle) {
    const auto mode = [](IonosphereLayer layer, int hops, Single low, Single high) {
        return HopMode{layer, hops, low, high};
    };
    const std::vector<HopMode> modes{
        mode(IonosphereLayer::F2, 3, 2.6f, 7.8f),    // 3 to 7
        mode(IonosphereLayer::E, 6, 4.3f, 4.3f),     // one height: its nearest, 4
        mode(IonosphereLayer::F2, 4, 6.2f, 6.9f),    // no whole degree within: 7 (6.55)
        mode(IonosphereLayer::F2, 5, 0.2f, 0.4f),    // below 1: 1
    };
    struct Case {
        int count;
        std::vector<std::vector<double>> sampled;
        std::vector<double> goal;   // distinct, ascending
    };
    const ElevationWindow anyAngle{0.1f, 35};
    for (const Case& c : std::vector<Case>{
             {1, {{3, 4, 5, 6, 7}}, {3, 4, 5, 6, 7}},
             {2, {{3, 4, 5, 6, 7}, {4}}, {3, 4, 5, 6, 7}},
             {4, {{3, 4, 5, 6, 7}, {4}, {7}, {1}}, {1, 3, 4, 5, 6, 7}},
             {9, {{3, 4, 5, 6, 7}, {4}, {7}, {1}}, {1, 3, 4, 5, 6, 7}},   // as many as there are
         }) {
        SCOPED_TRACE(c.count);
        const std::vector<GoalMode> chosen = goalModes(modes, c.count, anyAngle);
        ASSERT_EQ(chosen.size(), c.sampled.size());
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            EXPECT_EQ(chosen[i].mode.hops, modes[i].hops);
            EXPECT_EQ(chosen[i].elevationsDeg, c.sampled[i]);
        }
        const RhombusGoal goal = pathGoal(chosen, GoalFold::Mean);
        EXPECT_EQ(goal.kind, GoalKind::Path);
        EXPECT_EQ(goal.over, GoalFold::Mean);
        EXPECT_EQ(goal.pathElevationsDeg, c.goal);
    }
    // the window clips a mode first: 3F2 from 5 deg up
    const std::vector<GoalMode> clipped = goalModes(modes, 1, ElevationWindow{5, 35});
    EXPECT_EQ(clipped.front().mode.lowElevationDeg, 5);
    EXPECT_EQ(clipped.front().elevationsDeg, (std::vector<double>{5, 6, 7}));
}

TEST(PathGoal, AveragesTheElevationsThenFoldsTheBands) {
    // 3, 4, 5 and 9 degrees of a run over 3 to 9
    const RhombusGoal goal{GoalKind::Path, 0, GoalFold::Worst, {3, 4, 5, 9}};
    const NecOutput low = pathOutput(3, {10, 12, 14, 99, 99, 99, 16});     // mean 13
    const NecOutput high = pathOutput(3, {6, 8, 10, -99, -99, -99, 12});   // mean 9
    const auto near = [](std::optional<double> value, double expected) {
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(*value, expected, 1e-9);
    };
    near(readQuick(low, goal, std::nullopt).goalDbi, 13);
    near(readQuick(high, goal, std::nullopt).goalDbi, 9);
    near(meanAxisGain(low, std::vector<double>{3, 4}), 11);
    // a run that does not reach the highest elevation: no goal
    EXPECT_EQ(readQuick(pathOutput(3, {10, 12, 14}), goal, std::nullopt).goalDbi, std::nullopt);
    // over the bands: the worst band's mean, or the mean of the means
    const std::vector<std::optional<QuickFigures>> bands{readQuick(low, goal, std::nullopt),
                                                         readQuick(high, goal, std::nullopt)};
    near(candidateGoal(bands, GoalFold::Worst).value, 9);
    near(candidateGoal(bands, GoalFold::Mean).value, 11);
    const std::vector<std::optional<double>> missing{13, std::nullopt};
    EXPECT_EQ(meanOfGains(missing), std::nullopt);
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
