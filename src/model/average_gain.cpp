// The rule's sum: each theta node's mean over phi (the trapezoid over a whole turn, which
// the mirror plane through the axis folds onto half a turn), weighed by the node's weight;
// the nodes below the plane of the wires repeat those above it.
#include "model/average_gain.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "export/sphere_quadrature.hpp"

namespace rhombic {

std::optional<double> sphereAverageGainDb(const NecOutput& output) {
    const std::size_t tables = output.patterns.size();
    if (tables == 0) return std::nullopt;
    const int count = 2 * static_cast<int>(tables);
    const int steps = averagingHalfTurnSteps(count);
    const std::vector<QuadratureNode> nodes = gaussLegendre(count);
    double average = 0;
    for (std::size_t n = 0; n < tables; ++n) {
        const PatternTable& table = output.patterns[n];
        const double thetaDeg = std::acos(nodes[n].x) * 180 / std::numbers::pi;
        const bool ruled = table.thetaCount == 1 && std::fabs(table.thetaStartDeg - thetaDeg) < 0.006 &&
                           table.phiCount == steps + 1 && table.phiStartDeg == 0 &&
                           std::fabs(table.phiStepDeg * steps - 180) < 0.006 * steps;
        if (!ruled) return std::nullopt;
        double sum = 0;
        for (int p = 0; p <= steps; ++p) {
            const double db = table.at(0, p).totalDb;
            const double power = db <= -999 ? 0 : std::pow(10.0, db / 10);
            sum += p == 0 || p == steps ? power : 2 * power;
        }
        average += nodes[n].weight * sum / (2 * steps);
    }
    if (!(average > 0)) return std::nullopt;
    return 10 * std::log10(average);
}

AverageGainTest averageGainTest(const NecOutput& output) {
    const std::optional<double> average = sphereAverageGainDb(output);
    return {average, average && std::fabs(*average) <= averageGainToleranceDb};
}

}  // namespace rhombic
