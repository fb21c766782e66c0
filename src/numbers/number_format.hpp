// The number text: sign position, up to 16 digits, fixed or exponent form, one blank. Pure.
#pragma once

#include <optional>
#include <string>

#include "numbers/numbers.hpp"

namespace rhombic {

// " 17.62 ", "-.5 ", " 5E-002 ", " 10000000000000000 ": 3 to 24 characters.
// No text (nullopt) for an infinity or a NaN.
std::optional<std::string> formatNumber(Extended value);

}  // namespace rhombic
