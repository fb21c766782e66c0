// The poles' stake-out measures from the reference corner and the first edge.
#include "site/stakeout_points.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace rhombic {

std::vector<StakeoutPole> stakeoutPoles(const SiteOutline& outline, const RhombusCorners& poles,
                                        double heightM) {
    const std::vector<PlanPoint>& corners = outline.corners();
    const PlanPoint corner = corners[0];
    const double edgeX = corners[1].x - corner.x;
    const double edgeY = corners[1].y - corner.y;
    const double edgeLength = std::sqrt(edgeX * edgeX + edgeY * edgeY);
    // The site lies to the left of its first edge when the corners run anticlockwise.
    double area = 0;
    for (std::size_t index = 0; index < corners.size(); ++index) {
        const PlanPoint a = corners[index];
        const PlanPoint b = corners[(index + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const double inward = area > 0 ? 1 : -1;
    std::vector<StakeoutPole> measured;
    const std::pair<std::string_view, PlanPoint> named[] = {
        {"feed", poles.feed}, {"left", poles.up}, {"termination", poles.far},
        {"right", poles.down}};
    for (const auto& [name, at] : named) {
        const double dx = at.x - corner.x;
        const double dy = at.y - corner.y;
        measured.push_back({name, at, (dx * edgeX + dy * edgeY) / edgeLength,
                            inward * (edgeX * dy - edgeY * dx) / edgeLength,
                            std::sqrt(dx * dx + dy * dy), heightM});
    }
    return measured;
}

}  // namespace rhombic
