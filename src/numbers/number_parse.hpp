// The number read from the start of a typed line: decimal or "&" radix forms. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/numbers.hpp"

namespace rhombic {

// A decimal of more digits than this, leading zeros included, reads as 0.
inline constexpr int maximumDecimalDigits = 18;

// The parts of the decimal at the start of `text`, "[+-]digits[.digits][EeDd[+-]digits]",
// as the program reads it.
struct DecimalForm {
    std::size_t length = 0;        // the characters it takes; 0 when no digit starts it
    bool negative = false;
    int digitCount = 0;            // every digit, leading zeros included
    std::uint64_t digits = 0;      // the value of the first maximumDecimalDigits of them
    int fractionDigits = 0;        // digits after the point
    int exponent = 0;              // as written; past 324 either way, some value past it
    bool exponentDigitsMissing = false;   // "1E", "2.5d+": a letter with no digits after it
};

// The decimal form at the start of `text`, no blanks skipped. Pure; never fails.
DecimalForm scanDecimal(std::string_view text);

// The value of the number at the start of `line`, correctly rounded to Extended; 0 for a
// line without a well-formed number, with too many digits, or with too large an exponent.
// Never fails; text after the number is ignored.
Extended parseNumber(std::string_view line);

}  // namespace rhombic
