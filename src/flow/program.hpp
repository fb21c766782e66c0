// The program's entry: one loop over the screens until the user leaves.
#pragma once

#include "screen/console.hpp"

namespace rhombic {

enum class FlowState { StartScreen, TerminationScreen, AntennaScreen, ResultsScreen, Finish };

// Runs the screens from the start screen on; ends the process through endProgram.
[[noreturn]] void runProgram(Console& console);

}  // namespace rhombic
