// The arctangent of an Extended, and pi, from the Extended arithmetic and its sine and cosine.
// Pure.
#pragma once

#include "extended/extended.hpp"

namespace rhombic {

// The Extended nearest pi and pi/2 (0xc90fdaa22168c235 with the exponents of 2 and 1).
inline constexpr Extended extendedPi = Extended::fromBits(0x4000, 0xc90fdaa22168c235u);
inline constexpr Extended extendedHalfPi = Extended::fromBits(0x3fff, 0xc90fdaa22168c235u);

// atan(value) in radians, in [-pi/2, pi/2], within 2 units of the last place of the true
// value (faithful, not always the nearest: the MPFR check counts how often it is not).
// Odd: atan(-x) = -atan(x), a zero keeps its sign; +-pi/2 for an infinity, NaN for a NaN.
Extended atan(Extended value);

}  // namespace rhombic
