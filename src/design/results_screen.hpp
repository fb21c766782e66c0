// The results screen below the head: the outcome's message and the eight result lines.
#pragma once

#include "screen/console.hpp"
#include "design/quarter_wave_search.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

// Precondition: cursor at (2, 1). Writes rows 3 to 19 and leaves the cursor at (20, 1).
void showResults(Console& console, const Worksheet& sheet, SearchOutcome outcome);

}  // namespace rhombic
