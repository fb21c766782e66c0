// The number read from the start of a typed line: decimal or "&" radix forms. Pure.
#pragma once

#include <string_view>

#include "numbers/numbers.hpp"

namespace rhombic {

// The value of the number at the start of `line`, correctly rounded to Extended; 0 for a
// line without a well-formed number, with too many digits, or with too large an exponent.
// Never fails; text after the number is ignored.
Extended parseNumber(std::string_view line);

}  // namespace rhombic
