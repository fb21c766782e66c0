// The rhombus of a design as the screens and the writers see it: the wire of a leg and the
// four corners. Pure.
#pragma once

#include "numbers/numbers.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

// The wire of one leg, twice the side, in Extended and not stored: the results screen shows
// it, and a writer that keeps it stores it at a check of its own.
Extended legWire(const Worksheet& sheet);

struct PlanPoint {
    double x;
    double y;
};

// The corners in metres, seen from above, the centre at the origin: the length along x,
// from the feed corner at -x to the far corner at +x, the width along y (up at +y).
struct RhombusCorners {
    PlanPoint feed;
    PlanPoint far;
    PlanPoint up;
    PlanPoint down;
};

// The corners of the searched design (antennaLengthM, antennaWidthM), worked out in double
// from the stored Singles: drawings and models lie outside the calculator's own arithmetic,
// and halving is exact, so the same sheet gives the same corners on every machine.
RhombusCorners rhombusCorners(const Worksheet& sheet);

}  // namespace rhombic
