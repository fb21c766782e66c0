// The average-gain test's sum over the rule's tables: exact for the patterns the rule holds,
// none for tables of another grid; the test passes within its tolerance.
#include "model/average_gain.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "export/sphere_quadrature.hpp"

namespace rhombic {
namespace {

// The tables the average-gain deck asks for at a rule of `count` nodes, with `gain` (linear,
// of theta and phi in degrees) at each direction.
NecOutput ruledOutput(int count, const std::function<double(double, double)>& gain) {
    NecOutput output;
    const int steps = averagingHalfTurnSteps(count);
    for (const QuadratureNode& node : gaussLegendre(count)) {
        if (node.x <= 0) break;
        const double thetaDeg = std::acos(node.x) * 180 / std::numbers::pi;
        PatternTable table{thetaDeg, 0, 1, 0, 180.0 / steps, steps + 1, {}, std::nullopt};
        for (int p = 0; p <= steps; ++p) {
            const double db = 10 * std::log10(gain(thetaDeg, table.phiDeg(p)));
            table.gains.push_back({db, db, db});
        }
        output.patterns.push_back(table);
    }
    return output;
}

TEST(SphereAverageGain, ExactForPatternsOfTheRulesDegree) {
    constexpr double degree = std::numbers::pi / 180;
    // an isotropic source; a short dipole along x, 1.5 sin^2 of the angle from x; and a
    // pattern of degree 20 in phi and theta whose mean is 1.25
    const auto dipole = [](double theta, double phi) {
        const double alongX = std::sin(theta * degree) * std::cos(phi * degree);
        return 1.5 * (1 - alongX * alongX);
    };
    const auto lobed = [](double theta, double phi) {
        return 1 + 0.5 * std::cos(10 * phi * degree) * std::pow(std::sin(theta * degree), 10) +
               0.25 * 11 * std::pow(std::cos(theta * degree), 10);
    };
    EXPECT_NEAR(*sphereAverageGainDb(ruledOutput(24, [](double, double) { return 1.0; })), 0, 1e-12);
    EXPECT_NEAR(*sphereAverageGainDb(ruledOutput(24, dipole)), 0, 1e-6);   // printed gains: none
    EXPECT_NEAR(*sphereAverageGainDb(ruledOutput(24, lobed)), 10 * std::log10(1.25), 1e-6);
}

TEST(SphereAverageGain, NoneForTablesOfAnotherGrid) {
    NecOutput shifted = ruledOutput(24, [](double, double) { return 1.0; });
    shifted.patterns[3].thetaStartDeg += 0.02;
    EXPECT_FALSE(sphereAverageGainDb(shifted).has_value());
    NecOutput coarse = ruledOutput(24, [](double, double) { return 1.0; });
    coarse.patterns[0].phiCount -= 1;
    coarse.patterns[0].gains.pop_back();
    EXPECT_FALSE(sphereAverageGainDb(coarse).has_value());
    EXPECT_FALSE(sphereAverageGainDb(NecOutput{}).has_value());
}

// Within 0.2 dB either way passes; past it, or with no figure at all, the test fails.
TEST(AverageGainTest, PassesWithinTheToleranceEitherWay) {
    struct Case {
        double meanDb;
        bool passed;
    };
    for (const Case c : {Case{0.19, true}, Case{-0.19, true}, Case{0.21, false},
                         Case{-0.21, false}}) {
        SCOPED_TRACE(c.meanDb);
        const double power = std::pow(10.0, c.meanDb / 10);
        const AverageGainTest test =
            averageGainTest(ruledOutput(24, [power](double, double) { return power; }));
        ASSERT_TRUE(test.averageDb.has_value());
        EXPECT_NEAR(*test.averageDb, c.meanDb, 1e-9);
        EXPECT_EQ(test.passed, c.passed);
    }
    const AverageGainTest none = averageGainTest(NecOutput{});
    EXPECT_FALSE(none.averageDb.has_value());
    EXPECT_FALSE(none.passed);
}

}  // namespace
}  // namespace rhombic
