// An option's value on the command line: the program's own decimal syntax, stored as a
// Single. Pure; reports nothing itself.
#pragma once

#include <string_view>

#include "numbers/numbers.hpp"

namespace rhombic {

enum class ValueProblem {
    None,
    NotDecimal,      // anything but [+-]digits[.digits][EeDd[+-]digits], blanks included
    TooManyDigits,   // more than 18 digits, which the program's reading gives as 0
    NotPositive,     // 0, or a minus sign
    StoresAsZero,    // positive, but below the smallest Single
    TooLarge,        // would round past the largest Single
};

struct OptionValue {
    Single value = 0;   // greater than 0 when problem is None
    ValueProblem problem = ValueProblem::None;
};

// The value of `text` as the program reads a typed number (correctly rounded), stored as
// a Single; a problem instead when the whole text is no such number or the value is not a
// positive Single. Never reaches the overflow failure of storeSingle.
OptionValue readOptionValue(std::string_view text);

}  // namespace rhombic
