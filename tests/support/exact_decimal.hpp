// A test oracle: the exact decimal expansion of an Extended and the number text built from it.
#pragma once

#include <string>

#include "numbers/numbers.hpp"

namespace rhombic {

// Every decimal digit of the magnitude of a finite `value`, without any rounding: "0" for
// zero, "17.625", "0.1000000000000000000013552527156068805425093160010874271392822265625".
std::string exactDecimal(Extended value);

// The number text of a finite `value`, by rounding its exact digit string at the 16th
// significant digit (an exact half to the even digit) and laying the digits out as text.
std::string expectedNumberText(Extended value);

// The number text of a magnitude of `digits` * 10^q, 16 digits (or 17 after a carry to 10^16),
// laid out by q alone: sign position, fixed or exponent form, trailing zeros removed, blank.
std::string numberText(bool negative, const std::string& digits, int q);

}  // namespace rhombic
