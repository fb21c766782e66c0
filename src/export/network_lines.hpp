// The buildable termination networks as lines of text, to follow the termination screen's
// own lines. Pure.
#pragma once

#include <string>
#include <vector>

#include "numbers/numbers.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {

// A heading naming the series, the resistance and the power, then a line for each network,
// fewest resistors first, or a line saying that there is none:
//   "Buildable of E24 resistors, 800 ohm within 2 %, 750 W in the termination:"
//   "  8 resistors: 1 string of 8 x 100 ohm = 800 ohm; 93.75 W each, 93.75 % of 100 W"
std::vector<std::string> buildableLines(const std::vector<BuildableNetwork>& networks,
                                        ResistorSeries series, Single loadWatts,
                                        Single resistorWatts);

}  // namespace rhombic
