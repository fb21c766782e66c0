// The outline's tests: its faults, inside or out, distances, a segment within it.
//
// In double: the site lies outside the calculator's own arithmetic, and every test here is
// a sign of a product of differences, the same on every machine.
#include "site/site_outline.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace rhombic {
namespace {

// Whether `point`, on the line through a and b, lies between them (ends included).
bool withinBox(PlanPoint a, PlanPoint b, PlanPoint point) {
    return std::fmin(a.x, b.x) <= point.x && point.x <= std::fmax(a.x, b.x) &&
           std::fmin(a.y, b.y) <= point.y && point.y <= std::fmax(a.y, b.y);
}

bool onSegment(PlanPoint a, PlanPoint b, PlanPoint point) {
    return turn(a, b, point) == 0 && withinBox(a, b, point);
}

int sign(double value) { return (value > 0) - (value < 0); }

// Whether segments ab and cd have any point in common.
bool touches(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d) {
    const int abc = sign(turn(a, b, c));
    const int abd = sign(turn(a, b, d));
    const int cda = sign(turn(c, d, a));
    const int cdb = sign(turn(c, d, b));
    if (abc * abd < 0 && cda * cdb < 0) return true;
    return (abc == 0 && withinBox(a, b, c)) || (abd == 0 && withinBox(a, b, d)) ||
           (cda == 0 && withinBox(c, d, a)) || (cdb == 0 && withinBox(c, d, b));
}

// Whether segments ab and cd cross at one point inside both.
bool crossesProperly(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d) {
    return sign(turn(a, b, c)) * sign(turn(a, b, d)) < 0 &&
           sign(turn(c, d, a)) * sign(turn(c, d, b)) < 0;
}

double segmentDistance(PlanPoint a, PlanPoint b, PlanPoint point) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double along = ((point.x - a.x) * dx + (point.y - a.y) * dy) / (dx * dx + dy * dy);
    const double t = std::clamp(along, 0.0, 1.0);
    const double ex = point.x - (a.x + t * dx);
    const double ey = point.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);   // not hypot: sqrt rounds alike everywhere
}

bool samePoint(PlanPoint a, PlanPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

double turn(PlanPoint a, PlanPoint b, PlanPoint c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::string_view outlineFaultText(OutlineFault fault) {
    switch (fault) {
    case OutlineFault::TooFewCorners: return "the outline has fewer than 3 corners";
    case OutlineFault::CrossesItself: return "the outline crosses itself";
    }
    return {};
}

std::optional<OutlineFault> outlineFault(const std::vector<PlanPoint>& corners) {
    const std::size_t count = corners.size();
    if (count < 3) return OutlineFault::TooFewCorners;
    const auto at = [&](std::size_t index) { return corners[index % count]; };
    for (std::size_t first = 0; first < count; ++first) {
        if (samePoint(at(first), at(first + 1))) return OutlineFault::CrossesItself;
        // the next edge running back along this one?
        if (turn(at(first), at(first + 1), at(first + 2)) == 0 &&
            !withinBox(at(first), at(first + 2), at(first + 1))) {
            return OutlineFault::CrossesItself;
        }
        for (std::size_t second = first + 2; second < count; ++second) {
            if (first == 0 && second == count - 1) continue;   // neighbours across the close
            if (touches(at(first), at(first + 1), at(second), at(second + 1))) {
                return OutlineFault::CrossesItself;
            }
        }
    }
    return std::nullopt;
}

SiteOutline::SiteOutline(std::vector<PlanPoint> corners) : corners_(std::move(corners)) {
    // a faulty outline would make every answer below meaningless
    assert(!outlineFault(corners_));
    lowest_ = highest_ = corners_.front();
    for (const PlanPoint corner : corners_) {
        lowest_ = {std::fmin(lowest_.x, corner.x), std::fmin(lowest_.y, corner.y)};
        highest_ = {std::fmax(highest_.x, corner.x), std::fmax(highest_.y, corner.y)};
    }
    // A billionth of the site's measure: a nanometre on a field of a kilometre, far below any
    // tape, far above the rounding of a point worked out on an edge.
    onEdgeM_ = 1e-9 * std::fmax(1.0, std::fmax(highest_.x - lowest_.x, highest_.y - lowest_.y));
}

bool SiteOutline::holds(PlanPoint point) const {
    bool inside = false;
    const std::size_t count = corners_.size();
    for (std::size_t index = 0; index < count; ++index) {
        const PlanPoint a = corners_[index];
        const PlanPoint b = corners_[(index + 1) % count];
        // on the edge, or off it by no more than the rounding of the point's last bits?
        const bool nearBox = std::fmin(a.x, b.x) - onEdgeM_ <= point.x &&
                             point.x <= std::fmax(a.x, b.x) + onEdgeM_ &&
                             std::fmin(a.y, b.y) - onEdgeM_ <= point.y &&
                             point.y <= std::fmax(a.y, b.y) + onEdgeM_;
        if (nearBox && segmentDistance(a, b, point) <= onEdgeM_) return true;
        // the edge straddles the horizontal through the point, and crosses it to the right?
        if ((a.y > point.y) != (b.y > point.y)) {
            const bool rightOfPoint = a.y < b.y ? turn(a, b, point) > 0 : turn(b, a, point) > 0;
            if (rightOfPoint) inside = !inside;
        }
    }
    return inside;
}

double SiteOutline::edgeDistance(PlanPoint point) const {
    double nearest = std::numeric_limits<double>::infinity();
    const std::size_t count = corners_.size();
    for (std::size_t index = 0; index < count; ++index) {
        nearest = std::fmin(
            nearest, segmentDistance(corners_[index], corners_[(index + 1) % count], point));
    }
    return nearest;
}

bool SiteOutline::holdsSegment(PlanPoint from, PlanPoint to) const {
    if (!holds(from) || !holds(to)) return false;
    // Where the outline's corners touch the segment, it is cut into pieces that cross no
    // edge inside them: each piece is in or out as a whole, as its middle is.
    std::vector<double> cuts{0.0, 1.0};
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double lengthSquared = dx * dx + dy * dy;
    const std::size_t count = corners_.size();
    for (std::size_t index = 0; index < count; ++index) {
        const PlanPoint a = corners_[index];
        const PlanPoint b = corners_[(index + 1) % count];
        if (crossesProperly(from, to, a, b)) return false;
        if (lengthSquared > 0 && onSegment(from, to, a)) {
            cuts.push_back(((a.x - from.x) * dx + (a.y - from.y) * dy) / lengthSquared);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t piece = 1; piece < cuts.size(); ++piece) {
        const double middle = (cuts[piece - 1] + cuts[piece]) / 2;
        if (!holds({from.x + middle * dx, from.y + middle * dy})) return false;
    }
    return true;
}

}  // namespace rhombic
