// The arctangent as the root of sin(a) - y cos(a), by Newton's method on the correctly
// rounded sine and cosine: no series of its own, no table, no floating point.
//
// For g(a) = sin a - y cos a = sin(a - atan y) / cos(atan y), the Newton step g/g' is
// tan(a - atan y), so an error e becomes e - tan e, about -e^3/3: from a start within 0.005
// the error is below 2^-24 after one step, 2^-70 after two. The step's own rounding: sin a and
// y cos a are each within half a unit of their last place, their difference within 1.5 units
// of sin a's, and divided by g' (at least cos a) the step is off by at most 1.5 units of
// sin a cos a, below 1.5 units of a itself; the final sum adds half a unit.
#include "extended/extended_atan.hpp"

#include "extended/extended_trig.hpp"

namespace rhombic {
namespace {

// 2^-32: below it atan x rounds to x, x^3/3 being under a sixth of x's last unit.
constexpr Extended tinyArgument = Extended::fromBits(0x3fdf, 0x8000000000000000u);

// A start within 0.005 of atan x for 0 <= x <= 1: x / (1 + 0.28125 x^2).
Extended startBelowOne(Extended x) {
    const Extended coefficient = Extended(9) / 32;   // exact
    return x / (1 + coefficient * (x * x));
}

// atan of a positive finite x above tinyArgument.
Extended positiveAtan(Extended x) {
    Extended angle = x > 1 ? extendedHalfPi - startBelowOne(1 / x) : startBelowOne(x);
    // two steps reach the last place from the start's error; the third and fourth settle a
    // step that the rounding of the second left at a unit or two
    for (int step = 0; step < 4; ++step) {
        const Extended sine = sin(angle);
        const Extended cosine = cos(angle);
        const Extended correction = (sine - x * cosine) / (cosine + x * sine);
        if (correction == 0) break;
        angle -= correction;
    }
    return angle;
}

}  // namespace

Extended atan(Extended value) {
    if (value.isNaN()) return value;
    if (value.isInfinite()) return value.signBit() ? -extendedHalfPi : extendedHalfPi;
    const Extended magnitude = abs(value);
    if (magnitude < tinyArgument) return value;   // zeros too, with their sign
    const Extended angle = positiveAtan(magnitude);
    return value.signBit() ? -angle : angle;
}

}  // namespace rhombic
