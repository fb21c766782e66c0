// The figures on small made-up patterns one can check by hand, and on the stored nec2c run
// of the 14.2 MHz design (tests/model/data/terminated_14.2.nec), against what the antenna is
// known to do.
#include "model/figures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <variant>

#include "model_test_data.hpp"

namespace rhombic {
namespace {

// A regular table from a gain function of (elevation, azimuth in NEC's phi).
PatternTable madeTable(double thetaStart, double thetaStep, int thetas, double phiStart,
                       double phiStep, int phis,
                       const std::function<double(double, double)>& gainDb) {
    PatternTable table{thetaStart, thetaStep, thetas, phiStart, phiStep, phis, {}, std::nullopt};
    for (int p = 0; p < phis; ++p) {
        for (int t = 0; t < thetas; ++t) {
            const double db = gainDb(90 - table.thetaDeg(t), table.phiDeg(p));
            table.gains.push_back({db, db, db});
        }
    }
    return table;
}

// 1 V in, 0.6 W of 1 W radiated, 0.4 W in the loads of which the 800 ohm termination takes
// |0.02|^2 * 800 / 2 = 0.16 W; an 800 + j0 ohm feed.
NecOutput madeOutput(std::vector<PatternTable> patterns) {
    NecOutput output;
    output.frequencyMHz = 14.2;
    output.environment = Environment::FiniteGround;
    output.feeds.push_back({1, 1, {1, 0}, {1.0 / 800, 0}, {800, 0}, 1});
    output.currents.push_back({314, 4, 1, {0.02, 0}});
    output.budget = {1, 0.6, 0.4, 0, 60};
    output.patterns = std::move(patterns);
    return output;
}

// A lobe on the axis at 10 degrees, -3 dB at azimuth +-4 and at elevation 4 and 16, over a
// 0 dBi sky, with a -10 dBi back; the horizon without field, as NEC prints it.
double madeLobe(double elevation, double phi) {
    if (elevation <= 0) return -999.99;
    const double azimuth = phi > 180 ? phi - 360 : phi;
    if (std::fabs(azimuth) > 150) return -10;
    const double lobe = 10 - 3 * (azimuth / 4) * (azimuth / 4) - 3 * ((elevation - 10) / 6) * ((elevation - 10) / 6);
    return std::max(lobe, 0.0);
}

ModelFigures figuresOf(const NecOutput& output, const FigureRequest& request) {
    FiguresResult result = modelFigures(output, request);
    if (const InvalidModel* invalid = std::get_if<InvalidModel>(&result)) {
        ADD_FAILURE() << checkName(invalid->check) << ": " << invalid->detail;
    } else if (const FigureError* error = std::get_if<FigureError>(&result)) {
        ADD_FAILURE() << error->message;
    } else {
        return std::get<ModelFigures>(result);
    }
    return {};
}

FigureRequest terminated() {
    FigureRequest request;
    request.termination = TerminationLoad{};
    return request;
}

TEST(ModelFigures, EvenSkyOverGroundGivesHalfTheInputAndTheRestSplitsByTheBudget) {
    const NecOutput output =
        madeOutput({madeTable(0, 5, 19, 0, 10, 36, [](double, double) { return 0.0; })});
    const PowerShares power = figuresOf(output, terminated()).power;
    EXPECT_NEAR(power.skyShare, 0.5, 1e-12);   // 0 dBi over 2 pi of 4 pi steradians
    EXPECT_NEAR(power.terminationShare, 0.16, 1e-12);
    EXPECT_NEAR(power.wireLossShare, 0.24, 1e-12);
    EXPECT_NEAR(power.groundLossShare, 0.1, 1e-12);
}

TEST(ModelFigures, InFreeSpaceTheSkyIsTheRadiatedPower) {
    NecOutput output =
        madeOutput({madeTable(0, 10, 19, 0, 10, 36, [](double, double) { return -3.0; })});
    output.environment = Environment::FreeSpace;
    const PowerShares power = figuresOf(output, terminated()).power;
    EXPECT_EQ(power.skyShare, 0.6);
    EXPECT_EQ(power.groundLossShare, 0);
}

TEST(ModelFigures, LobeOnTheAxis) {
    const NecOutput output = madeOutput({madeTable(0, 1, 91, 0, 1, 360, madeLobe)});
    FigureRequest request = terminated();
    request.elevationsDeg = {10, 12.5};
    const ModelFigures figures = figuresOf(output, request);
    EXPECT_EQ(figures.peak.gainDbi, 10);
    EXPECT_EQ(figures.peak.direction.elevationDeg, 10);
    EXPECT_EQ(figures.peak.direction.azimuthDeg, 0);
    EXPECT_FALSE(figures.split);
    EXPECT_EQ(figures.lobes.size(), 1u);
    EXPECT_EQ(figures.axisAtPeakElevationDbi, 10);
    EXPECT_NEAR(figures.azimuthBeamwidthDeg, 8, 0.01);
    EXPECT_NEAR(figures.elevationBeamwidthDeg, 12, 0.01);
    EXPECT_NEAR(figures.frontToBackDb, 20, 1e-9);
    EXPECT_NEAR(figures.frontToRearDb, 10, 1e-9);   // the 0 dBi floor at 90 degrees off
    ASSERT_EQ(figures.atElevations.size(), 2u);
    EXPECT_EQ(figures.atElevations[0].axisDbi, 10);
    // Between the 12 and 13 degree rows: their power gains, interpolated.
    const double between = 10 * std::log10((std::pow(10.0, madeLobe(12, 0) / 10) +
                                            std::pow(10.0, madeLobe(13, 0) / 10)) / 2);
    EXPECT_NEAR(figures.atElevations[1].axisDbi, between, 1e-9);
    EXPECT_NEAR(figures.atElevations[1].best.gainDbi, between, 1e-9);
}

TEST(ModelFigures, SplitBeamGivesBothLobesAndTheFinestTableWins) {
    // Two lobes at +-8 degrees on a coarse sky, the front given again at 1 degree.
    const auto split = [](double elevation, double phi) {
        const double azimuth = phi > 180 ? phi - 360 : phi;
        return madeLobe(elevation, std::fabs(azimuth) - 8);
    };
    const NecOutput output = madeOutput({madeTable(0, 5, 19, 0, 5, 72, split),
                                         madeTable(70, 1, 21, -20, 1, 41, split)});
    const ModelFigures figures = figuresOf(output, terminated());
    EXPECT_TRUE(figures.split);
    ASSERT_EQ(figures.lobes.size(), 2u);
    EXPECT_EQ(figures.lobes[0].direction.azimuthDeg, 8);
    EXPECT_EQ(figures.lobes[1].direction.azimuthDeg, -8);
    EXPECT_EQ(figures.lobes[1].gainDbi, figures.lobes[0].gainDbi);
    EXPECT_EQ(figures.peak.direction.elevationDeg, 10);
    EXPECT_NEAR(figures.azimuthBeamwidthDeg, 8, 0.01);
    EXPECT_LT(figures.axisAtPeakElevationDbi, figures.peak.gainDbi - 3);
}

// Tables that disagree (no nec2c run prints two gains for one direction): the finer one,
// far below the coarse one's peak, decides the walk, which starts below the -3 dB level.
TEST(ModelFigures, TablesThatDisagreeGiveNoNegativeBeamwidth) {
    const NecOutput output =
        madeOutput({madeTable(0, 1, 91, 0, 1, 360, madeLobe),
                    madeTable(70, 0.5, 41, -10, 0.5, 41, [](double, double) { return -20.0; })});
    const ModelFigures figures = figuresOf(output, terminated());
    EXPECT_EQ(figures.peak.gainDbi, 10);
    EXPECT_EQ(figures.azimuthBeamwidthDeg, 0);
    EXPECT_EQ(figures.elevationBeamwidthDeg, 0);
}

TEST(ModelFigures, EachFailedCheckIsNamedWithARemedy) {
    struct Case {
        std::string_view name;
        std::function<void(NecOutput&)> spoil;
        ValidityCheck check;
    };
    const Case cases[] = {
        {"negative feed resistance", [](NecOutput& o) { o.feeds[0].impedanceOhm = {-1005.8, -140}; },
         ValidityCheck::FeedResistancePositive},
        {"no feed resistance", [](NecOutput& o) { o.feeds[0].impedanceOhm = {0, -140}; },
         ValidityCheck::FeedResistancePositive},
        {"efficiency over 100", [](NecOutput& o) { o.budget.efficiencyPercent = 115.73; },
         ValidityCheck::EfficiencyWithinRange},
        {"efficiency 0", [](NecOutput& o) { o.budget.efficiencyPercent = 0; },
         ValidityCheck::EfficiencyWithinRange},
        {"termination over the loads", [](NecOutput& o) { o.currents[0].currentA = {0.04, 0}; },
         ValidityCheck::TerminationPowerNotNegative},
        {"sky over the radiated power", [](NecOutput& o) { o.budget.radiatedW = 0.45; },
         ValidityCheck::SkyPowerWithinRadiated},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NecOutput output =
            madeOutput({madeTable(0, 5, 19, 0, 10, 36, [](double, double) { return 0.0; })});
        test.spoil(output);
        const FiguresResult result = modelFigures(output, terminated());
        const InvalidModel* invalid = std::get_if<InvalidModel>(&result);
        ASSERT_NE(invalid, nullptr);
        EXPECT_EQ(invalid->check, test.check);
        EXPECT_NE(invalid->remedy.find("more height"), std::string::npos);
        EXPECT_FALSE(checkName(invalid->check).empty());
    }
}

TEST(ModelFigures, SkyJustWithinTheModelsToleranceLeavesTheGroundNothing) {
    NecOutput output = madeOutput({madeTable(0, 5, 19, 0, 10, 36, [](double, double) { return 0.0; })});
    output.budget.radiatedW = 0.49;   // the sky's 0.5 W is 0.09 dB more
    const PowerShares power = figuresOf(output, terminated()).power;
    EXPECT_EQ(power.skyShare, 0.49);
    EXPECT_EQ(power.groundLossShare, 0);
}

TEST(ModelFigures, PatternThatMissesTheSkyOrTheTerminationIsAnError) {
    const NecOutput front = madeOutput({madeTable(70, 1, 21, -20, 1, 41, madeLobe)});
    EXPECT_TRUE(std::holds_alternative<FigureError>(modelFigures(front, terminated())));
    NecOutput noCurrents = madeOutput({madeTable(0, 5, 19, 0, 10, 36, madeLobe)});
    noCurrents.currents.clear();
    EXPECT_TRUE(std::holds_alternative<FigureError>(modelFigures(noCurrents, terminated())));
    EXPECT_TRUE(std::holds_alternative<ModelFigures>(modelFigures(noCurrents, FigureRequest{})));
}

TEST(StandingWaveRatio, OnLinesAndThroughIdealBaluns) {
    EXPECT_EQ(standingWaveRatio({600, 0}, 600), 1);
    EXPECT_NEAR(standingWaveRatio({1200, 0}, 600), 2, 1e-12);
    EXPECT_NEAR(standingWaveRatio({300, 0}, 600), 2, 1e-12);
    EXPECT_TRUE(std::isinf(standingWaveRatio({0, 300}, 600)));
    const NecOutput output =
        madeOutput({madeTable(0, 5, 19, 0, 10, 36, [](double, double) { return 0.0; })});
    const FeedFigures feed = figuresOf(output, terminated()).feed;   // 800 ohm
    EXPECT_EQ(feed.swrOn800, 1);
    EXPECT_NEAR(feed.swrOn600, 800.0 / 600, 1e-12);
    EXPECT_NEAR(feed.swrOn50Via12To1, feed.swrOn600, 1e-12);
    EXPECT_NEAR(feed.swrOn50Via16To1, 1, 1e-12);
}

TEST(ResistorLoad, TheTerminationsShareOverTheResistors) {
    const ResistorLoad load = resistorLoad(0.4, 1000, 8, 100);
    EXPECT_EQ(load.wattsEach, 50);
    EXPECT_EQ(load.shareOfRating, 0.5);
    EXPECT_EQ(resistorLoad(0.4, 1500, 7.5, 100).wattsEach, 80);   // counts need not be whole
}

// The 14.2 MHz design on a 150 x 400 m site, 20 m over average ground, terminated.
TEST(ModelFiguresOfStoredRun, TerminatedDesignAt14MHz) {
    const std::variant<NecOutput, OutputError> parsed =
        parseNecOutput(storedOutput("terminated_14.2.out"));
    ASSERT_TRUE(std::holds_alternative<NecOutput>(parsed));
    const ModelFigures figures = figuresOf(std::get<NecOutput>(parsed), terminated());
    expectTerminatedDesignAt14MHz(figures);
    const PowerShares& power = figures.power;
    EXPECT_NEAR(power.skyShare + power.terminationShare + power.wireLossShare +
                    power.groundLossShare + power.networkLossShare, 1, 1e-12);
    EXPECT_GT(power.groundLossShare, 0);
    EXPECT_GT(power.wireLossShare, 0);
    // Beamwidths of a few degrees, as the 1 degree tables show them.
    EXPECT_GT(figures.azimuthBeamwidthDeg, 4);
    EXPECT_LT(figures.azimuthBeamwidthDeg, 8);
    EXPECT_GT(figures.elevationBeamwidthDeg, 8);
    EXPECT_LT(figures.elevationBeamwidthDeg, 12);
}

// 3.6 MHz, the same 31 quarter waves 20 m over average ground: NEC's ground fails the model.
TEST(ModelFiguresOfStoredRun, LowOverAverageGroundIsRefused) {
    const std::variant<NecOutput, OutputError> parsed =
        parseNecOutput(storedOutput("terminated_3.6.out"));
    ASSERT_TRUE(std::holds_alternative<NecOutput>(parsed));
    const FiguresResult result = modelFigures(std::get<NecOutput>(parsed), FigureRequest{});
    const InvalidModel* invalid = std::get_if<InvalidModel>(&result);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->check, ValidityCheck::FeedResistancePositive);
    EXPECT_NE(invalid->detail.find("-1005.8"), std::string::npos) << invalid->detail;
}

}  // namespace
}  // namespace rhombic

namespace rhombic {
namespace {

// The budget holds in every table, not only the sky's: the 1 degree window over the lobes
// raised 10 dB carries more than the radiated power by itself, and the model is refused.
TEST(ModelFiguresOfStoredRun, AWindowCarryingMoreThanTheRadiatedPowerIsRefused) {
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(storedOutput("terminated_14.2.out"));
    ASSERT_TRUE(std::holds_alternative<NecOutput>(parsed));
    NecOutput output = std::get<NecOutput>(parsed);
    for (PatternGain& gain : output.patterns.at(1).gains) gain.totalDb += 10;
    const FiguresResult result = modelFigures(output, terminated());
    const InvalidModel* invalid = std::get_if<InvalidModel>(&result);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->check, ValidityCheck::SkyPowerWithinRadiated);
    EXPECT_NE(invalid->detail.find("the pattern table from theta 70, phi -14 alone"),
              std::string::npos)
        << invalid->detail;
}

}  // namespace
}  // namespace rhombic

namespace rhombic {
namespace {

// The remedy names what would help this model and never what it already has: at 14.2 MHz
// (lambda 21.11 m), legs of lambda/20 (1.056 m) beside corners of lambda/40 are the deck's own.
TEST(Remedy, NamesTheChangeForTheCaseAtHand) {
    struct Case {
        std::string_view name;
        double shortestM, longestM, radiusM;
        Environment environment;
        std::optional<Ground> ground;
        std::string_view names;
        std::string_view never;
    };
    const Case cases[] = {
        {"a thick wire", 0.53, 1.05, 0.1, Environment::FiniteGround, Ground::Average,
         "a thinner wire (--wire-diameter)", "raise the antenna"},
        {"long legs", 0.53, 4.2, 0.001, Environment::FreeSpace, std::nullopt,
         "finer segmentation: segments of lambda/20 or shorter (the longest here is lambda/5)", "wire"},
        {"short corners", 0.21, 1.05, 0.001, Environment::FreeSpace, std::nullopt,
         "the corner wires", "finer segmentation"},
        {"low over average ground", 0.53, 1.05, 0.001, Environment::FiniteGround, Ground::Average,
         "raise the antenna (more height), or model it over the poor ground", "wire"},
        {"low over poor ground", 0.53, 1.05, 0.001, Environment::FiniteGround, Ground::Poor,
         "raise the antenna (more height): NEC's Sommerfeld", "poor ground"},
        {"the deck's own in free space", 0.53, 1.05, 0.001, Environment::FreeSpace, std::nullopt,
         "finer segmentation of the legs and the corner wires alike", "raise"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NecOutput output = madeOutput({});
        output.environment = test.environment;
        output.shortestSegmentM = test.shortestM;
        output.longestSegmentM = test.longestM;
        output.thickestRadiusM = test.radiusM;
        FigureRequest request;
        request.ground = test.ground;
        const std::string remedy = remedyFor(output, request);
        EXPECT_NE(remedy.find(test.names), std::string::npos) << remedy;
        EXPECT_EQ(remedy.find(test.never), std::string::npos) << remedy;
    }
}

}  // namespace
}  // namespace rhombic
