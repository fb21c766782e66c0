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

// The quarter wave of frequencyMHz (> 0), as the search reckons it: 300 / MHz / 4.
void computeQuarterWave(Worksheet& sheet);

// The width and the length of the rhombus of sideLengthM and legAngleDeg, as each pass of
// the search works them out and stores them.
void computeRhombusExtent(Worksheet& sheet);

// One pass at quarterWaves: side length, the design row of the count (kept when there is
// none, as at 57), then width and length. Each value is stored before the next formula uses
// it. Precondition: quarterWaveM computed.
void computeDesign(Worksheet& sheet);

// The same search, also telling how many passes it took.
SearchRun runQuarterWaveSearch(Worksheet& sheet);

}  // namespace rhombic
