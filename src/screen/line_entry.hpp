// The numeric question: prompt, "? ", an edited line of up to 255 characters, its number.
#pragma once

#include <string_view>

#include "screen/console.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

inline constexpr std::size_t entryLineLimit = 255;

// Writes `prompt` and "? " at the cursor, takes one edited line with the cursor shown,
// ends the line and returns parseNumber of it. Never fails.
Extended promptNumber(Console& console, std::string_view prompt);

}  // namespace rhombic
