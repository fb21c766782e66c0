// Sine and cosine of an Extended, from integer arithmetic alone. Pure.
#pragma once

#include <optional>

#include "extended/extended.hpp"

namespace rhombic {

// The Extended nearest sin(value) (cos(value)), ties to even, for every argument in [-2, 2]:
// every half angle the program forms lies there (0.37 to 0.91). Beyond +-2 only the exact
// evaluation below serves, slower as the argument grows (its reduction by pi/2 carries all of
// the argument's bits): faithful there at least, and by the same bounds the nearest too, but
// checked on a sample only. NaN for an infinity or a NaN; sin keeps the sign of a zero.
Extended sin(Extended value);
Extended cos(Extended value);

// The two evaluations behind sin and cos, apart for the tests.
namespace trig {

// At 128 bits: nothing when the error bound reaches a rounding half, or |value| > 2.
std::optional<Extended> fastSin(Extended value);
std::optional<Extended> fastCos(Extended value);

// At 256 bits and on, doubling the precision until the error bound decides the rounding.
// It always ends: sin and cos of a non-zero rational number are never rational, so never
// a rounding half. Any finite value.
Extended exactSin(Extended value);
Extended exactCos(Extended value);

}  // namespace trig
}  // namespace rhombic
