// The screen head, the yes/no question, the any-key wait and the positive-number prompt.
#pragma once

#include <string_view>

#include "screen/console.hpp"

namespace rhombic {

enum class KeyAnswer { Yes, No };

struct PromptValue {
    Single value = 0;
    bool accepted = false;   // greater than 0
};

// Clears the screen and shows the title at (1, 22); leaves the cursor at (2, 1).
void showScreenHead(Console& console);
// Shows `question` at (row, column), ends the line and waits for Y, y, N or n; every other
// key is dropped unseen.
KeyAnswer askYesNo(Console& console, int row, int column, std::string_view question);
// Waits for any key, extended keys included, and drops it.
void waitAnyKey(Console& console);
// promptNumber at (row, column); the value stored as Single at `site` (overflow: the run
// failure) and accepted when greater than 0.
PromptValue askPositive(Console& console, int row, int column, std::string_view prompt,
                        CheckSite site);

}  // namespace rhombic
