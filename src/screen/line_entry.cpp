// The numeric question: the prompt, the edited entry line, and the number read from it.
#include "screen/line_entry.hpp"

#include <string>

#include "numbers/number_parse.hpp"

namespace rhombic {

Extended promptNumber(Console& console, std::string_view prompt) {
    // The prompt, "?" and a blank, with no fit rule
    console.writeText(prompt);
    console.writeText("?");
    console.writeText(" ");
    // The cursor shows while the line is typed
    console.setCursorVisible(true);
    std::string line;
    line.reserve(entryLineLimit);
    for (;;) {
        const KeyPress key = console.readKey();
        if (key.charCode >= 32 && key.charCode <= 126) {   // printable, the blank included
            if (line.size() < entryLineLimit) {
                line += static_cast<char>(key.charCode);
                console.writeText(std::string_view(&line.back(), 1));
            }
        } else if (key.charCode == charcode::backspace ||
                   (key.charCode == 0 && key.scanCode == scan::left)) {
            if (!line.empty()) {
                line.pop_back();
                console.eraseBack();
            }
        } else if (key.charCode == charcode::escape) {
            while (!line.empty()) {
                line.pop_back();
                console.eraseBack();
            }
        } else if (key.charCode == charcode::enter) {
            break;
        }
        // every other key is ignored
    }
    // Hidden again, and the line ended from where the echo left the cursor
    console.setCursorVisible(false);
    console.endLine();
    return parseNumber(line);
}

}  // namespace rhombic
