// Console: the screen and keyboard operations the program calls. Portable; no host I/O.
#pragma once

#include <string>
#include <string_view>

#include "screen/key_press.hpp"
#include "numbers/numbers.hpp"
#include "numbers/run_failure.hpp"
#include "screen/screen_buffer.hpp"
#include "screen/terminal.hpp"

namespace rhombic {

// The operations change the cells only; the terminal is shown them when the program is about
// to wait for a key (readKey, pollKey finding none) and when it ends.
class Console final : public FailureReporter {
public:
    // Takes the screen as it is; the cursor is hidden from now on. Binds the failure report
    // to itself while it exists (ReporterBinding).
    explicit Console(Terminal& terminal);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Rows 1 to 25 blank, cursor at (1, 1).
    void clearScreen();
    // Off the screen (row outside 1-25, column outside 1-80): the failure with code 5 at `site`.
    void moveCursor(int row, int column, CheckSite site);
    // A text item under the fit rule: one that does not fit in the rest of the row starts
    // on the next; an empty item writes nothing.
    void printText(std::string_view text);
    // formatNumber's text, written as printText writes; no text: the failure, code 6 at `site`.
    void printNumber(Extended value, CheckSite site);
    // Column 1 of the next row, scrolling rows 1 to 24 on row 24.
    void endLine();
    // Characters one by one at the cursor, wrapping at column 80, with no fit rule.
    void writeText(std::string_view text);
    // Blanks the cell in front of the cursor and leaves the cursor on it.
    void eraseBack();
    void setCursorVisible(bool visible);
    // Takes a key already typed, or shows the screen and waits for one; no echo.
    KeyPress readKey();
    // "" when no key waits (after showing the screen and idling once); one character; or NUL
    // and the scan code for a key without one.
    std::string pollKey();
    // Shows the screen as it is, restores the cursor appearance, exits with status 0.
    [[noreturn]] void endProgram();
    // The failure report line below the cursor, then endProgram.
    [[noreturn]] void reportRunFailure(FailureCode code, CheckSite site) override;

    const ScreenBuffer& screen() const { return screen_; }

private:
    void showAndIdle();

    Terminal& terminal_;
    ScreenBuffer screen_;
    ReporterBinding reporterBinding_{*this};
};

}  // namespace rhombic
