// Where a rhombus of a given size stands on a site: its centre and the bearing of its axis,
// the test that it fits, and the search for the placement with the most room. Pure.
#pragma once

#include <optional>
#include <vector>

#include "design/rhombus_geometry.hpp"
#include "site/site_outline.hpp"

namespace rhombic {

// The rhombus as the site sees it: half its length along the axis, half its width across.
struct RhombusSize {
    double halfLengthM;
    double halfWidthM;
};

// The centre in site metres, and the axis from the feed toward the termination, in degrees
// clockwise from north.
struct Placement {
    PlanPoint centre;
    double axisBearingDeg;
};

// The bearing the axis is asked to point at, and how far it may turn from it either way
// (0: not at all). Precondition: 0 <= toleranceDeg <= 90.
struct AxisOrientation {
    double bearingDeg = 0;
    double toleranceDeg = 0;
};

// The unit vector of `bearingDeg` in site metres: 0 is (0, 1) north, 90 is (1, 0) east.
// Worked out with the calculator's own sine and cosine, so every machine gives the same.
PlanPoint bearingDirection(double bearingDeg);

// The four poles of `size` at `placement`: feed behind the centre, far toward the bearing,
// up to the left of the axis and down to its right, as rhombusCorners has them.
RhombusCorners placedCorners(RhombusSize size, const Placement& placement);

// How much room the poles leave: the least distance from a pole to the outline's edges less
// `marginM`, negative for a pole outside (or nearer the edge than the margin).
double poleRoom(const SiteOutline& outline, double marginM, const RhombusCorners& poles);

// Whether the four wires between `poles` lie inside the outline.
bool wiresInside(const SiteOutline& outline, const RhombusCorners& poles);

// The test of a placement: every pole at least `marginM` inside the outline, every wire
// inside it.
bool placementFits(const SiteOutline& outline, double marginM, const RhombusCorners& poles);

// The axis bearings the search tries, the asked one first, then turns of growing size, the
// clockwise one before the other: a step of at most a quarter degree up to the tolerance.
std::vector<double> triedBearings(const AxisOrientation& orientation);

// What the search is for: whether the rhombus fits anywhere (the first placement found that
// fits), or where it fits best.
enum class PlacementGoal { AnyFit, MostRoom };

// The placement of `size` that fits with the most room (poleRoom) over the bearings of
// triedBearings and every centre; none when none fits. A grid over the centres the outline's
// box allows, then finer grids around the best so far, for each bearing; the first of equal
// ones wins, so the result depends on nothing but the inputs. A placement that fits only
// within a window much smaller than a grid cell (the box's measure / 48) may be missed.
// For AnyFit the search ends at the first placement that fits: the same answer to whether
// one fits, sooner.
std::optional<Placement> findPlacement(const SiteOutline& outline, RhombusSize size,
                                       const AxisOrientation& orientation, double marginM,
                                       PlacementGoal goal = PlacementGoal::MostRoom);

}  // namespace rhombic
