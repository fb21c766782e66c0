// Sine and cosine of an Extended, from integer arithmetic alone. Pure.
#pragma once

#include "numbers/numbers.hpp"

namespace rhombic {

// sin(value) and cos(value) to within a small fraction of a unit in the last place for
// |value| < 2^30, which holds every half angle the program forms (0.37 to 0.91); NaN for
// an infinity or a NaN, and sin keeps the sign of a zero; NaN from 2^30 up.
// Temporary: the correctly rounded evaluation with its exact slower path replaces this.
Extended sin(Extended value);
Extended cos(Extended value);

}  // namespace rhombic
