// The termination screen: resistor network from PEP power and one resistor's watt limit.
#pragma once

#include "screen/console.hpp"
#include "sheet/prompts.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

enum class NetworkOutcome { Network, TooFew };

// The resistance the network makes, four strings of 3200 ohm side by side: what the model's
// termination is and what a buildable network aims at.
inline constexpr Single terminationOhms = 800.0f;

// What the termination takes of `pepWatts` (> 0) by the screen's rule: half, stored. A store
// that overflows is the run failure.
Single terminationWatts(Single pepWatts);

// From pepWatts and resistorWatts (both > 0): the resistor count and the count a string;
// with at least 8 resistors also the resistor value and the total. A store that overflows
// is the run failure. Writes only those four fields.
NetworkOutcome computeNetwork(Worksheet& sheet);

// The three result lines from column 8 of row 15 (further down when long numbers run onto
// more rows), each ended by endLine; gives the row on which the last of them ended.
int showNetwork(Console& console, const Worksheet& sheet);

// The too-few message on the row below the cursor, from column 1; leaves the cursor at
// column 1 of the row after it.
void showTooFewMessage(Console& console);

// Runs the termination screen, its restarts and its too-few screen until the continue
// question is answered; writes only the six termination fields. Clears nothing on return.
KeyAnswer runTermination(Console& console, Worksheet& sheet);

}  // namespace rhombic
