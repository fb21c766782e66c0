// Console: the screen operations on the cell model, the fit rule, and the key texts.
#include "screen/console.hpp"

#include <cstdlib>

#include "numbers/number_format.hpp"

namespace rhombic {

Console::Console(Terminal& terminal) : terminal_(terminal) {}

// The host sees the screen only here and at the end: a whole screen in one frame, and
// nothing drawn before a wait is kept from the user during it.
void Console::showAndIdle() {
    terminal_.present(screen_);
    terminal_.idle();
}

void Console::clearScreen() { screen_.clear(); }

void Console::moveCursor(int row, int column, CheckSite site) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {  // off the screen?
        reportRunFailure(FailureCode::InvalidOperation, site);
    }
    screen_.setCursor(Position{row, column});
}

void Console::printText(std::string_view text) {
    if (text.empty()) return;
    // An item that does not fit in the rest of the row starts on the next one; an item of
    // more than 80 characters always does, even from column 1.
    if (static_cast<std::size_t>(screen_.cursor().column - 1) + text.size() >
        static_cast<std::size_t>(screenColumns)) {
        screen_.lineBreak();
    }
    writeText(text);
}

void Console::printNumber(Extended value, CheckSite site) {
    const std::optional<std::string> text = formatNumber(value);
    if (!text) reportRunFailure(FailureCode::Overflow, site);   // infinity or NaN
    printText(*text);
}

void Console::endLine() { screen_.lineBreak(); }

void Console::writeText(std::string_view text) {
    for (char character : text) screen_.putCharacter(character);
}

void Console::eraseBack() {
    // Back one cell, write a blank as any character is written (wrapping forward again),
    // and back once more: the cursor stands on the blanked cell.
    screen_.stepBack();
    screen_.putCharacter(' ');
    screen_.stepBack();
}

void Console::setCursorVisible(bool visible) { screen_.setCursorVisible(visible); }

KeyPress Console::readKey() {
    for (;;) {
        if (const std::optional<KeyPress> key = terminal_.takeKey()) return *key;
        showAndIdle();
    }
}

std::string Console::pollKey() {
    const std::optional<KeyPress> key = terminal_.takeKey();
    if (!key) {
        showAndIdle();
        return {};
    }
    if (key->charCode != 0) return std::string(1, static_cast<char>(key->charCode));
    return std::string{'\0', static_cast<char>(key->scanCode)};
}

void Console::endProgram() {
    terminal_.present(screen_);
    terminal_.endProcess(0);
    std::abort();   // a host whose endProcess returned has broken its contract
}

void Console::reportRunFailure(FailureCode code, CheckSite site) {
    endLine();
    writeText("Error");
    writeText(formatNumber(Extended(static_cast<int>(code))).value_or(""));
    writeText(" at pgm-ctr:");
    writeText(formatNumber(Extended(static_cast<int>(site))).value_or(""));
    endProgram();
}

}  // namespace rhombic
