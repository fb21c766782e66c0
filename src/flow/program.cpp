// The program's spine: one loop over the screens, from the start screen to the end.
#include "flow/program.hpp"

#include "design/quarter_wave_search.hpp"
#include "design/results_screen.hpp"
#include "sheet/prompts.hpp"
#include "flow/texts.hpp"
#include "sheet/worksheet.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

// Draws the screen, waits for the answer and returns the next state, as the other screen functions
// here do; runProgram's loop does the switching. Any answer but Yes leads to the antenna screen.
FlowState startScreen(Console& console) {
    showScreenHead(console);
    return askYesNo(console, 5, 10, terminateQuestion) == KeyAnswer::Yes
               ? FlowState::TerminationScreen
               : FlowState::AntennaScreen;
}

// One pass of the antenna entry screen; a refused value starts the screen over.
FlowState antennaScreen(Console& console, Worksheet& sheet) {
    // Runs on every pass, so after a refused value and before a new calculation as well as the
    // first time.
    resetVariables(sheet);
    showScreenHead(console);
    console.moveCursor(7, 12, CheckSite::IntroFirstMove);
    console.printText(firstIntroLine);
    console.endLine();
    console.moveCursor(9, 12, CheckSite::IntroSecondMove);
    console.printText(secondIntroLine);
    console.endLine();

    const PromptValue frequency =
        askPositive(console, 14, 10, frequencyPrompt, CheckSite::FrequencyEntry);
    // The value goes into the sheet even when refused; the return below then leads to a new pass,
    // which starts with resetVariables.
    sheet.frequencyMHz = frequency.value;
    if (!frequency.accepted) return FlowState::AntennaScreen;
    const PromptValue width = askPositive(console, 16, 10, maxWidthPrompt, CheckSite::MaxWidthEntry);
    sheet.maxWidthM = width.value;
    // A width refused here costs the accepted frequency too: the next pass asks for all three
    // again, from the frequency on.
    if (!width.accepted) return FlowState::AntennaScreen;
    const PromptValue length =
        askPositive(console, 18, 10, maxLengthPrompt, CheckSite::MaxLengthEntry);
    sheet.maxLengthM = length.value;
    if (!length.accepted) return FlowState::AntennaScreen;
    return FlowState::ResultsScreen;
}

FlowState resultsScreen(Console& console, Worksheet& sheet, ResultsListener* listener) {
    showScreenHead(console);
    const SearchOutcome outcome = searchQuarterWaves(sheet);
    showResults(console, sheet, outcome);
    if (listener) listener->designShown(sheet, outcome);
    const KeyAnswer again = askYesNo(console, 23, 1, newCalculationQuestion);
    // Called whatever the answer, so each designShown is matched by one designGone before the
    // antenna screen resets the sheet.
    if (listener) listener->designGone();
    return again == KeyAnswer::Yes ? FlowState::AntennaScreen : FlowState::Finish;
}

}  // namespace

void runProgram(Console& console, ResultsListener* listener) {
    // One sheet lives for the whole run and is passed by reference, which is how the entries reach
    // the results screen.
    Worksheet sheet;   // zeros and an empty search flag
    FlowState state = FlowState::StartScreen;
    // Every restart and every new calculation is a step of this loop, never a nested call.
    while (state != FlowState::Finish) {
        switch (state) {
        case FlowState::StartScreen:
            state = startScreen(console);
            break;
        case FlowState::TerminationScreen:
            state = runTermination(console, sheet) == KeyAnswer::Yes ? FlowState::AntennaScreen
                                                                     : FlowState::Finish;
            break;
        case FlowState::AntennaScreen:
            state = antennaScreen(console, sheet);
            break;
        case FlowState::ResultsScreen:
            state = resultsScreen(console, sheet, listener);
            break;
        // The loop condition keeps Finish from getting here; the case completes the enum.
        case FlowState::Finish:
            break;
        }
    }
    console.clearScreen();
    // Must not return, because runProgram is declared noreturn; the screen is therefore cleared
    // first.
    console.endProgram();
}

}  // namespace rhombic
