// The termination screen: resistor network from PEP power and one resistor's watt limit.
#pragma once

#include "screen/console.hpp"
#include "sheet/prompts.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

// Runs the termination screen, its restarts and its too-few screen until the continue
// question is answered; writes only the six termination fields. Clears nothing on return.
KeyAnswer runTermination(Console& console, Worksheet& sheet);

}  // namespace rhombic
