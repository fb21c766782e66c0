// Key scripts for whole-program runs: "y1000<ret>" and bracketed names for other keys.
#pragma once

#include <string_view>
#include <vector>

#include "screen/key_press.hpp"

namespace rhombic {

// Printable characters stand for themselves; <ret> 13, <esc> 27, <bs> 8, <tab> 9, <c-c> 3,
// <sp> 32, <lt> "<", <left> <right> <up> <down> <home> <end> <ins> <del> <f1>..<f12>.
// An unknown name is a test-writing mistake and aborts.
std::vector<KeyPress> parseKeyScript(std::string_view script);

}  // namespace rhombic
