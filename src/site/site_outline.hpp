// The site's outline: a simple polygon in metres on the ground, x east and y north from the
// reference corner, and what one asks of it (inside, distance to the edges). Pure.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "design/rhombus_geometry.hpp"

namespace rhombic {

// What makes a list of corners no outline.
enum class OutlineFault { TooFewCorners, CrossesItself };

// "the outline has fewer than 3 corners", "the outline crosses itself".
std::string_view outlineFaultText(OutlineFault fault);

// The fault of `corners` (not closed: the last corner is not the first again), or none.
// Two edges that touch anywhere but at the corner they share cross; so does a corner that
// comes back, an edge of no length and two edges that run back along each other.
std::optional<OutlineFault> outlineFault(const std::vector<PlanPoint>& corners);

// A polygon without a fault, its corners in the order given, the last joined to the first.
class SiteOutline {
public:
    // Precondition: outlineFault(corners) is none.
    explicit SiteOutline(std::vector<PlanPoint> corners);

    const std::vector<PlanPoint>& corners() const { return corners_; }

    // Whether `point` lies inside or on the outline; within a billionth of the outline's
    // measure of an edge counts as on it, so that a point computed on an edge is held.
    bool holds(PlanPoint point) const;

    // The distance from `point` to the nearest edge.
    double edgeDistance(PlanPoint point) const;

    // Whether the segment from `from` to `to` lies inside or on the outline: both ends held,
    // no edge crossing it, and no corner in its open interior from which the outline runs
    // out of it. Used for the wires.
    bool holdsSegment(PlanPoint from, PlanPoint to) const;

    // The smallest box around the corners.
    PlanPoint lowest() const { return lowest_; }
    PlanPoint highest() const { return highest_; }

private:
    std::vector<PlanPoint> corners_;
    PlanPoint lowest_;
    PlanPoint highest_;
    double onEdgeM_ = 0;
};

// The twice signed area of the triangle a, b, c: > 0 when it turns left (counterclockwise).
double turn(PlanPoint a, PlanPoint b, PlanPoint c);

}  // namespace rhombic
