// The quarter-wave search: the largest odd count from 9 to 55 whose rhombus fits the site.
#pragma once

#include "sheet/worksheet.hpp"

namespace rhombic {

enum class SearchOutcome { Fitted, OutsideRange, TooWide, TooLong };

// How a search ended, and how many passes it ran: at most 26.
struct SearchRun {
    SearchOutcome outcome;
    int passes;
};

// Precondition: frequencyMHz, maxWidthM and maxLengthM > 0 and searchFlag "".
// Fills the design fields and searchFlag; a store that overflows is the run failure.
SearchOutcome searchQuarterWaves(Worksheet& sheet);

// The width and length of the rhombus of sideLengthM and legAngleDeg, stored in the sheet:
// the formulas each pass of the search uses.
void computeRhombusShape(Worksheet& sheet);

// The same search, also telling how many passes it took.
SearchRun runQuarterWaveSearch(Worksheet& sheet);

}  // namespace rhombic
