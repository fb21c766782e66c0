// The Gauss-Legendre rule of the average-gain test: exact for every polynomial of degree
// below twice its nodes, sized by the structure.
#include "export/sphere_quadrature.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rhombic {
namespace {

TEST(GaussLegendre, IntegratesEvenPowersExactlyBelowTwiceItsNodes) {
    for (const int count : {1, 2, 7, 36, 72, 103}) {
        SCOPED_TRACE(count);
        const std::vector<QuadratureNode> nodes = gaussLegendre(count);
        ASSERT_EQ(nodes.size(), static_cast<std::size_t>(count));
        for (int power = 0; power < 2 * count; power += 2) {
            double sum = 0;
            for (const QuadratureNode& node : nodes) sum += node.weight * std::pow(node.x, power);
            EXPECT_NEAR(sum, 2.0 / (power + 1), 1e-12) << "x^" << power;
        }
        for (std::size_t n = 1; n < nodes.size(); ++n) EXPECT_LT(nodes[n].x, nodes[n - 1].x);
        EXPECT_NEAR(nodes.front().x, -nodes.back().x, 1e-14);   // symmetric about 0
    }
}

TEST(AveragingRule, SizedByTheStructureAndPrintableInPhi) {
    // 14.2 MHz (21.11 m), the 400 m rhombus: ka = 59.5, 60 + 12 = 72; 7.1 MHz 42; odd made even
    EXPECT_EQ(averagingNodeCount(200, 299.792458 / 14.2), 72);
    EXPECT_EQ(averagingNodeCount(200, 299.792458 / 7.1), 42);
    EXPECT_EQ(averagingNodeCount(1, 1000), 14);
    EXPECT_EQ(averagingHalfTurnSteps(72), 72);    // 2.5 degrees
    EXPECT_EQ(averagingHalfTurnSteps(102), 120);  // 1.7647 would not print: 1.5
    EXPECT_EQ(averagingHalfTurnSteps(42), 45);    // 4 degrees
}

}  // namespace
}  // namespace rhombic
