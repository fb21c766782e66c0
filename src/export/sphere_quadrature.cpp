// Gauss-Legendre nodes by Newton's iteration on the Legendre polynomial from the usual first
// guess, in double, as the deck's other geometry is.
#include "export/sphere_quadrature.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace rhombic {

std::vector<QuadratureNode> gaussLegendre(int count) {
    assert(count >= 1);   // a rule has a node
    std::vector<QuadratureNode> nodes;
    const double n = count;
    for (int i = 1; i <= count; ++i) {
        double x = std::cos(std::numbers::pi * (i - 0.25) / (n + 0.5));
        double slope = 1;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double previous = 1;   // P0, then P(k-1) and P(k) up to P(count)
            double current = x;
            for (int k = 2; k <= count; ++k) {
                const double next = ((2 * k - 1) * x * current - (k - 1) * previous) / k;
                previous = current;
                current = next;
            }
            slope = n * (x * current - previous) / (x * x - 1);
            const double step = current / slope;
            x -= step;
            if (std::fabs(step) < 1e-15) break;
        }
        nodes.push_back({x, 2 / ((1 - x * x) * slope * slope)});
    }
    return nodes;
}

int averagingNodeCount(double radiusM, double wavelengthM) {
    const double ka = 2 * std::numbers::pi * radiusM / wavelengthM;
    const int count = static_cast<int>(std::ceil(ka)) + 12;
    return count + count % 2;
}

int averagingHalfTurnSteps(int nodeCount) {
    constexpr int hundredthsInHalfTurn = 18000;
    int steps = std::max(nodeCount, 1);
    while (hundredthsInHalfTurn % steps != 0) ++steps;
    return steps;
}

}  // namespace rhombic
