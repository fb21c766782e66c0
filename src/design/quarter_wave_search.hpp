// The quarter-wave search: the largest odd count from 9 to 55 whose rhombus fits the site.
#pragma once

#include "flow/worksheet.hpp"

namespace rhombic {

enum class SearchOutcome { Fitted, OutsideRange, TooWide, TooLong };

// Precondition: frequencyMHz, maxWidthM and maxLengthM > 0 and searchFlag "".
// Fills the design fields and searchFlag; a store that overflows is the run failure.
SearchOutcome searchQuarterWaves(Worksheet& sheet);

}  // namespace rhombic
