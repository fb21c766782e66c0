// One key from the keyboard queue, as the PC keyboard BIOS would give it.
#pragma once

#include <cstdint>

namespace rhombic {

struct KeyPress {
    std::uint8_t charCode = 0;   // 0 for a key without a character
    std::uint8_t scanCode = 0;   // identifies the key when charCode is 0
    bool operator==(const KeyPress&) const = default;
};

// Scan codes of the keys without a character that the decoder knows.
namespace scan {
inline constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                              f8 = 66, f9 = 67, f10 = 68, f11 = 133, f12 = 134;
inline constexpr std::uint8_t home = 71, up = 72, pageUp = 73, left = 75, right = 77, end = 79,
                              down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scan

// Character codes the line entry and the questions care about.
namespace charcode {
inline constexpr std::uint8_t ctrlC = 3, backspace = 8, tab = 9, enter = 13, escape = 27;
}  // namespace charcode

}  // namespace rhombic
