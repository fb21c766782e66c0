// A whole-program run on the headless terminal, from a key script to the last screen.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "flow/program.hpp"
#include "screen/headless_terminal.hpp"
#include "screen/screen_buffer.hpp"

namespace rhombic {

// Readable positions in test failures.
inline void PrintTo(const Position& at, std::ostream* out) {
    *out << "(" << at.row << ", " << at.column << ")";
}

// The outcome of one run of runProgram: how it stopped, and what it showed.
struct RunResult : RunStop {
    ScreenBuffer screen;             // the last frame the terminal was shown
    bool frameMatchesConsole = true; // nothing drawn was held back from the terminal
};

// Runs the program from the start on `terminal` (a HeadlessTerminal or a host built on it),
// telling `listener`, if any, of its results screens.
RunResult runProgramOn(HeadlessTerminal& terminal, ResultsListener* listener = nullptr);
// Runs the program from the start on `script` (see key_script.hpp).
RunResult runScript(std::string_view script);

// The 80 cells of `row` with trailing blanks trimmed.
std::string trimmedRow(const ScreenBuffer& screen, int row);

class ScriptedRun : public testing::Test {
protected:
    void run(std::string_view script);
    std::string row(int n) const { return trimmedRow(result_.screen, n); }
    Position cursor() const { return result_.screen.cursor(); }
    bool cursorVisible() const { return result_.screen.cursorVisible(); }
    bool waitingForKey() const { return result_.waitingForKey; }
    bool ended() const { return result_.ended; }
    int exitStatus() const { return result_.exitStatus; }
    const ScreenBuffer& screen() const { return result_.screen; }
    // Every row, trimmed, joined with "\n": for whole-screen comparisons.
    std::string screenText() const;

    RunResult result_;
};

}  // namespace rhombic
