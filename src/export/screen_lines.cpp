// Drawing a screen on the headless host and reading its rows from the Console's cells.
#include "export/screen_lines.hpp"

#include <cstddef>
#include <utility>

#include "design/results_screen.hpp"
#include "numbers/run_failure.hpp"
#include "screen/console.hpp"
#include "screen/headless_terminal.hpp"
#include "screen/screen_buffer.hpp"

namespace rhombic {
namespace {

// The non-blank rows of what `draw` shows on a fresh screen, top to bottom, trimmed.
template <typename Draw>
std::vector<std::string> shownLines(FailureReporter& failures, Draw draw) {
    HeadlessTerminal terminal;   // no keys: a screen drawn for its lines never waits
    Console console(terminal);
    const ReporterBinding binding(failures);   // the failures go to the caller, not the screen
    draw(console);
    std::vector<std::string> lines;
    for (int row = 1; row <= screenRows; ++row) {
        std::string text = console.screen().rowText(row);
        const std::size_t end = text.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        text.resize(end + 1);
        lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace

std::vector<std::string> designLines(const DesignResult& design, FailureReporter& failures) {
    return shownLines(failures, [&design](Console& console) {
        console.endLine();   // row 2, where the screen head leaves the cursor
        showResults(console, design.sheet, design.outcome);
    });
}

std::vector<std::string> terminationLines(const TerminationResult& termination,
                                          FailureReporter& failures) {
    return shownLines(failures, [&termination](Console& console) {
        if (termination.outcome == NetworkOutcome::TooFew) {
            showTooFewMessage(console);
        } else {
            showNetwork(console, termination.sheet);
        }
    });
}

}  // namespace rhombic
