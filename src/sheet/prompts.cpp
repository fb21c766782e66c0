// The screen head, the yes/no question, the any-key wait and the positive-number prompt.
#include "sheet/prompts.hpp"

#include "screen/line_entry.hpp"
#include "sheet/texts.hpp"

namespace rhombic {

void showScreenHead(Console& console) {
    console.clearScreen();
    console.moveCursor(1, 22, CheckSite::ScreenHeadMove);
    console.printText(titleText);
    console.endLine();
}

KeyAnswer askYesNo(Console& console, int row, int column, std::string_view question) {
    console.moveCursor(row, column, CheckSite::QuestionMove);
    console.printText(question);
    console.endLine();
    for (;;) {
        // exact and case-sensitive over the whole key text: an extended key matches none
        const std::string key = console.pollKey();
        if (key == "Y" || key == "y") return KeyAnswer::Yes;
        if (key == "N" || key == "n") return KeyAnswer::No;
    }
}

void waitAnyKey(Console& console) {
    while (console.pollKey().empty()) {
    }
}

PromptValue askPositive(Console& console, int row, int column, std::string_view prompt,
                        CheckSite site) {
    console.moveCursor(row, column, CheckSite::PromptMove);
    const Single value = storeSingle(promptNumber(console, prompt), site);
    return PromptValue{value, value > 0.0f};
}

}  // namespace rhombic
