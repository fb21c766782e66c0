// The program's entry: one loop over the screens until the user leaves.
#pragma once

#include "design/quarter_wave_search.hpp"
#include "screen/console.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

enum class FlowState { StartScreen, TerminationScreen, AntennaScreen, ResultsScreen, Finish };

// Told which design the results screen shows: when it shows one, and when it goes on to the
// next screen. Called before the screen waits for its answer; shows nothing itself.
class ResultsListener {
public:
    virtual ~ResultsListener() = default;
    virtual void designShown(const Worksheet& sheet, SearchOutcome outcome) = 0;
    virtual void designGone() = 0;
};

// Runs the screens from the start screen on; ends the process through endProgram. A
// `listener`, if any, hears of every results screen.
[[noreturn]] void runProgram(Console& console, ResultsListener* listener = nullptr);

}  // namespace rhombic
