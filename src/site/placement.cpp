// The placement search: for each bearing tried, a grid over the centres and finer grids
// around the best, each placement scored by its poles' room, the wires inside or not.
#include "site/placement.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "extended/extended_trig.hpp"

namespace rhombic {
namespace {

constexpr double degreesPerRadian = 57.295779513082320876798;
constexpr int coarseCells = 48;      // across the box of centres, each way
constexpr int zoomPoints = 4;        // each side of the best, each way, on a finer grid
constexpr int zoomRounds = 14;       // each a quarter of the step before
constexpr double bearingStepDeg = 0.25;

// A placement's score: any with the wires inside ranks above every one without.
struct Scored {
    double room;
    bool wiresIn;
    bool operator>(const Scored& other) const {
        if (wiresIn != other.wiresIn) return wiresIn;
        return room > other.room;
    }
};

PlanPoint plus(PlanPoint a, PlanPoint b) { return {a.x + b.x, a.y + b.y}; }

// The poles of `size` around the origin at `bearingDeg`.
RhombusCorners offsets(RhombusSize size, double bearingDeg) {
    const PlanPoint along = bearingDirection(bearingDeg);
    const PlanPoint left{-along.y, along.x};
    return {{-along.x * size.halfLengthM, -along.y * size.halfLengthM},
            {along.x * size.halfLengthM, along.y * size.halfLengthM},
            {left.x * size.halfWidthM, left.y * size.halfWidthM},
            {-left.x * size.halfWidthM, -left.y * size.halfWidthM}};
}

RhombusCorners shifted(const RhombusCorners& around, PlanPoint centre) {
    return {plus(around.feed, centre), plus(around.far, centre), plus(around.up, centre),
            plus(around.down, centre)};
}

Scored scoreAt(const SiteOutline& outline, double marginM, const RhombusCorners& around,
               PlanPoint centre) {
    const RhombusCorners poles = shifted(around, centre);
    return {poleRoom(outline, marginM, poles), wiresInside(outline, poles)};
}

struct Best {
    PlanPoint centre;
    Scored score;
    bool fits() const { return score.wiresIn && score.room >= 0; }
};

// The best centre on the grid of (2 * half + 1) points each way around `middle`, `step`
// apart; `best` as it was unless one beats it. For AnyFit, the first that fits ends it.
void searchGrid(const SiteOutline& outline, double marginM, const RhombusCorners& around,
                PlanPoint middle, PlanPoint step, int half, PlacementGoal goal, Best& best) {
    for (int row = -half; row <= half; ++row) {
        for (int column = -half; column <= half; ++column) {
            const PlanPoint centre{middle.x + column * step.x, middle.y + row * step.y};
            const Scored score = scoreAt(outline, marginM, around, centre);
            if (score > best.score) best = {centre, score};
            if (goal == PlacementGoal::AnyFit && best.fits()) return;
        }
    }
}

}  // namespace

PlanPoint bearingDirection(double bearingDeg) {
    const Extended radians = Extended::fromDouble(bearingDeg) /
                             Extended::fromDouble(degreesPerRadian);
    return {sin(radians).toDouble(), cos(radians).toDouble()};
}

RhombusCorners placedCorners(RhombusSize size, const Placement& placement) {
    return shifted(offsets(size, placement.axisBearingDeg), placement.centre);
}

double poleRoom(const SiteOutline& outline, double marginM, const RhombusCorners& poles) {
    double room = std::numeric_limits<double>::infinity();
    for (const PlanPoint pole : {poles.feed, poles.far, poles.up, poles.down}) {
        const double distance = outline.edgeDistance(pole);
        room = std::fmin(room, (outline.holds(pole) ? distance : -distance) - marginM);
    }
    return room;
}

bool wiresInside(const SiteOutline& outline, const RhombusCorners& poles) {
    return outline.holdsSegment(poles.feed, poles.up) &&
           outline.holdsSegment(poles.up, poles.far) &&
           outline.holdsSegment(poles.far, poles.down) &&
           outline.holdsSegment(poles.down, poles.feed);
}

bool placementFits(const SiteOutline& outline, double marginM, const RhombusCorners& poles) {
    return poleRoom(outline, marginM, poles) >= 0 && wiresInside(outline, poles);
}

std::vector<double> triedBearings(const AxisOrientation& orientation) {
    std::vector<double> bearings{orientation.bearingDeg};
    const int steps = static_cast<int>(std::ceil(orientation.toleranceDeg / bearingStepDeg));
    for (int step = 1; step <= steps; ++step) {
        const double turnDeg = orientation.toleranceDeg * step / steps;
        bearings.push_back(orientation.bearingDeg + turnDeg);
        bearings.push_back(orientation.bearingDeg - turnDeg);
    }
    return bearings;
}

std::optional<Placement> findPlacement(const SiteOutline& outline, RhombusSize size,
                                       const AxisOrientation& orientation, double marginM,
                                       PlacementGoal goal) {
    std::optional<Placement> found;
    Scored foundScore{0, false};
    for (const double bearingDeg : triedBearings(orientation)) {
        const RhombusCorners around = offsets(size, bearingDeg);
        // the centres that keep every pole within the outline's box
        PlanPoint low = outline.lowest();
        PlanPoint high = outline.highest();
        for (const PlanPoint pole : {around.feed, around.far, around.up, around.down}) {
            low = {std::fmax(low.x, outline.lowest().x - pole.x),
                   std::fmax(low.y, outline.lowest().y - pole.y)};
            high = {std::fmin(high.x, outline.highest().x - pole.x),
                    std::fmin(high.y, outline.highest().y - pole.y)};
        }
        if (low.x > high.x || low.y > high.y) continue;   // wider or longer than the box?
        PlanPoint step{(high.x - low.x) / coarseCells, (high.y - low.y) / coarseCells};
        const PlanPoint middle{(low.x + high.x) / 2, (low.y + high.y) / 2};
        Best best{middle, scoreAt(outline, marginM, around, middle)};
        searchGrid(outline, marginM, around, middle, step, coarseCells / 2, goal, best);
        for (int round = 0; round < zoomRounds; ++round) {
            if (goal == PlacementGoal::AnyFit && best.fits()) break;
            step = {step.x / zoomPoints, step.y / zoomPoints};
            searchGrid(outline, marginM, around, best.centre, step, zoomPoints, goal, best);
        }
        if (best.fits() && (!found || best.score > foundScore)) {
            found = Placement{best.centre, bearingDeg};
            foundScore = best.score;
            if (goal == PlacementGoal::AnyFit) return found;
        }
    }
    return found;
}

}  // namespace rhombic
