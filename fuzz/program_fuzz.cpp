// The whole program on the headless terminal with arbitrary keys: every frame keeps the cursor
// on the screen and only printable light-grey characters in its cells, and the program ends
// only after an N or n answer (on an empty screen), through the overflow report, or when it
// waits for a key the input lacks; it always leaves with status 0.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/console.hpp"
#include "screen/headless_terminal.hpp"
#include "flow/program.hpp"
#include "fuzz_check.hpp"

namespace rhombic {
namespace {

// Each byte is a key with that character code; a 0 byte and the byte after it are a key
// without a character and with that scan code.
std::vector<KeyPress> keysFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<KeyPress> keys;
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] != 0) {
            keys.push_back(KeyPress{data[at], 0});
        } else {
            keys.push_back(KeyPress{0, at + 1 < size ? data[++at] : std::uint8_t{0}});
        }
    }
    return keys;
}

// Checks every frame the program presents: the cursor on the screen, and printable light-grey
// cells on the cursor's row and the row above it, where the latest text went (a check of all
// 2000 cells per frame would slow the fuzzer tenfold); the last frame is checked whole.
class WatchingTerminal : public HeadlessTerminal {
public:
    using HeadlessTerminal::HeadlessTerminal;

    void present(const ScreenBuffer& frame) override {
        const Position at = frame.cursor();
        if (at.row < 1 || at.row > screenRows || at.column < 1 || at.column > screenColumns) {
            fuzzFail("the cursor stays on the screen",
                     std::to_string(at.row) + "," + std::to_string(at.column));
        }
        checkCells(frame, at.row > 1 ? at.row - 1 : 1, at.row);
        HeadlessTerminal::present(frame);
    }

    std::optional<KeyPress> takeKey() override {
        const std::optional<KeyPress> key = HeadlessTerminal::takeKey();
        if (key) lastKey_ = *key;
        return key;
    }

    static void checkCells(const ScreenBuffer& frame, int firstRow, int lastRow) {
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                const Cell& cell = frame.cell(row, column);
                if (cell.character < 32 || cell.character > 126) {
                    fuzzFail("only printable characters in cells",
                             "code " + std::to_string(static_cast<int>(cell.character)) + " at " +
                                 std::to_string(row) + "," + std::to_string(column));
                }
                if (cell.attribute != textAttribute) fuzzFail("every cell light grey on black");
            }
        }
    }

    std::optional<KeyPress> lastKey() const { return lastKey_; }

private:
    std::optional<KeyPress> lastKey_;
};

bool blankScreen(const ScreenBuffer& screen) {
    for (int row = 1; row <= screenRows; ++row) {
        if (screen.rowText(row) != std::string(screenColumns, ' ')) return false;
    }
    return true;
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    WatchingTerminal terminal(keysFrom(data, size));
    Console console(terminal);
    const RunStop stop = runHeadless([&] { runProgram(console); });
    fuzzCheck(stop.waitingForKey || stop.ended, "runProgram returns only by ending the process");
    WatchingTerminal::checkCells(terminal.frame(), 1, screenRows);
    fuzzCheck(terminal.frame() == console.screen(), "nothing drawn is held back");
    if (stop.waitingForKey) {
        fuzzCheck(terminal.keysLeft() == 0, "a wait for keys only once all are taken");
        return 0;
    }
    fuzzCheck(stop.exitStatus == 0, "exit status 0", std::to_string(stop.exitStatus));
    const ScreenBuffer& screen = terminal.frame();
    const std::string reportRow = screen.rowText(screen.cursor().row);
    // Typed values can only overflow a store: code 6, whatever the check's location.
    const bool reported = reportRow.rfind("Error 6  at pgm-ctr: ", 0) == 0;
    const std::optional<KeyPress> last = terminal.lastKey();
    const bool answeredNo = last && last->scanCode == 0 &&
                            (last->charCode == 'N' || last->charCode == 'n') &&
                            blankScreen(screen) && screen.cursor() == Position{1, 1};
    fuzzCheck(reported || answeredNo, "the program ends only after N/n or the overflow report",
              "cursor row \"" + reportRow + "\"");
    return 0;
}
