// Console key records (as ReadConsoleInputW gives them) -> KeyPress values. Pure and portable:
// the record is copied out of the Windows structure by the host, so this needs no windows.h.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/key_press.hpp"

namespace rhombic {

// The fields of a KEY_EVENT_RECORD that decide the key, under their Windows meanings.
struct ConsoleKeyRecord {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKey = 0;     // VK_* code
    char16_t character = 0;           // uChar.UnicodeChar: a UTF-16 unit, 0 for none
    std::uint32_t controlKeys = 0;    // dwControlKeyState: the console::* flags below
};

namespace console {
// dwControlKeyState flags.
inline constexpr std::uint32_t rightAltPressed = 0x0001, leftAltPressed = 0x0002,
                               rightCtrlPressed = 0x0004, leftCtrlPressed = 0x0008,
                               shiftPressed = 0x0010, enhancedKey = 0x0100;
// The virtual-key codes the mapping names.
inline constexpr std::uint16_t vkBack = 0x08, vkTab = 0x09, vkReturn = 0x0d, vkMenu = 0x12,
                               vkEscape = 0x1b, vkPageUp = 0x21, vkPageDown = 0x22,
                               vkEnd = 0x23, vkHome = 0x24, vkLeft = 0x25, vkUp = 0x26,
                               vkRight = 0x27, vkDown = 0x28, vkInsert = 0x2d, vkDelete = 0x2e,
                               vkF1 = 0x70, vkF12 = 0x7b;
}  // namespace console

// The keys one record stands for, in typing order, as the KeyDecoder gives them for what a
// Linux terminal sends for the same keys:
// - the virtual-key code decides first: arrows, Home, End, PgUp, PgDn, Insert, Delete and
//   F1-F12 are {0, scan code} whatever the modifiers; Backspace 8, Tab 9, Enter 13, Esc 27;
// - otherwise the character: ASCII as itself (Ctrl-C is 3), but LF as Enter and DEL as
//   Backspace as on a Linux terminal; anything else one {0, 0} for each
//   character (a surrogate pair counts once, on its second half); no character, no key;
// - Alt with a character key is Esc then the key; AltGr (Windows reports it as right Alt with
//   left Ctrl) and Ctrl+Alt give the character alone;
// - the whole is repeated repeatCount times (0 counts as 1);
// - a key release gives nothing, except the release of Alt that ends an Alt+numpad code,
//   which carries the character so entered.
std::vector<KeyPress> keysOf(const ConsoleKeyRecord& record);

}  // namespace rhombic
