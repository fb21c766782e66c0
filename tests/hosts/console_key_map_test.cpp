/*
 * Checks how a console key record becomes the list of KeyPress values the program reads. Most
 * cases stand in one table: each record goes through keysOf, and the list must equal what
 * parseKeyScript makes of the expected notation, so a failure can come from either function. The
 * other two tests cover characters outside ASCII, with lists built by hand, and codes typed on the
 * numpad, where the release of Alt carries the character.
 */
#include "hosts/console_key_map.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/key_script.hpp"

namespace rhombic {
namespace {

using namespace console;

// Both bits count together: the table expects Alt alone to put Esc first, but Alt with Ctrl to
// give the bare character.
constexpr std::uint32_t altGr = rightAltPressed | leftCtrlPressed;   // as Windows reports it

ConsoleKeyRecord down(std::uint16_t virtualKeyCode, char16_t character,
                      std::uint32_t controlKeys = 0, std::uint16_t repeatCount = 1) {
    // Filled by position: the repeat count goes second here, though it is the last parameter of
    // down.
    return ConsoleKeyRecord{true, repeatCount, virtualKeyCode, character, controlKeys};
}

struct RecordCase {
    std::string_view name;
    ConsoleKeyRecord record;
    std::string_view keys;   // key-script notation; "" for no key at all
};

TEST(ConsoleKeyMap, RecordsGiveTheKeysOfTheLinuxTerminal) {
    const RecordCase cases[] = {
        // the virtual-key code first, whatever character and modifiers come with it
        {"left arrow", down(vkLeft, 0), "<left>"},
        {"right arrow on the keypad", down(vkRight, 0, enhancedKey), "<right>"},
        {"up", down(vkUp, 0), "<up>"},
        {"down with Shift", down(vkDown, 0, shiftPressed), "<down>"},
        {"Home", down(vkHome, 0), "<home>"},
        {"End", down(vkEnd, 0), "<end>"},
        {"Insert", down(vkInsert, 0), "<ins>"},
        {"Delete with the character 127", down(vkDelete, 127), "<del>"},
        {"F1", down(vkF1, 0), "<f1>"},
        {"F10", down(0x79, 0), "<f10>"},
        {"F12", down(vkF12, 0), "<f12>"},
        {"Alt+Left is Left", down(vkLeft, 0, leftAltPressed), "<left>"},
        {"Backspace", down(vkBack, 8), "<bs>"},
        {"Ctrl+Backspace gives 127", down(vkBack, 127, leftCtrlPressed), "<bs>"},
        {"Enter", down(vkReturn, '\r'), "<ret>"},
        {"Ctrl+Enter gives a line feed", down(vkReturn, '\n', rightCtrlPressed), "<ret>"},
        {"keypad Enter", down(vkReturn, '\r', enhancedKey), "<ret>"},
        {"Tab", down(vkTab, '\t'), "<tab>"},
        {"Esc", down(vkEscape, 27), "<esc>"},
        // the character
        {"a digit", down('7', '7'), "7"},
        {"a capital", down('Y', 'Y', shiftPressed), "Y"},
        {"a keypad digit", down(0x60, '0'), "0"},
        {"Ctrl-C is the key 3", down('C', 3, leftCtrlPressed), "<c-c>"},
        {"Ctrl-J, a line feed, is Enter", down('J', '\n', leftCtrlPressed), "<ret>"},
        {"a line feed without a key code", down(0, '\n'), "<ret>"},
        {"DEL without a key code", down(0, 127), "<bs>"},
        {"AltGr gives the character alone", down('Q', '@', altGr), "@"},
        {"Ctrl+Alt counts as AltGr", down('E', '~', leftCtrlPressed | leftAltPressed), "~"},
        // Alt with a character key: Esc first
        {"Alt+digit", down('5', '5', leftAltPressed), "<esc>5"},
        {"right Alt without Ctrl", down('N', 'n', rightAltPressed), "<esc>n"},
        {"Alt+Enter", down(vkReturn, '\r', leftAltPressed), "<esc><ret>"},
        // the repeat count
        {"a digit held down", down('1', '1', 0, 3), "111"},
        {"Backspace held down", down(vkBack, 8, 0, 2), "<bs><bs>"},
        {"Alt+digit held down", down('2', '2', leftAltPressed, 2), "<esc>2<esc>2"},
        {"a repeat count of 0 as 1", down('4', '4', 0, 0), "4"},
        // no key
        {"Shift alone", down(0x10, 0, shiftPressed), ""},
        {"Alt alone", down(vkMenu, 0, leftAltPressed), ""},
        {"an unknown key without a character", down(0x5b, 0), ""},
        {"a key release", ConsoleKeyRecord{false, 1, '7', '7', 0}, ""},
        {"the first half of a surrogate pair", down(0, 0xd83d), ""},
    };
    for (const RecordCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Whole lists are compared, so order and number matter: Alt+2 with a repeat count of 2
        // must give Esc, 2, Esc, 2, not one Esc before two digits.
        EXPECT_EQ(keysOf(test.record), parseKeyScript(test.keys));
    }
}

TEST(ConsoleKeyMap, CharactersOutsideAsciiAreOneKeyWithoutACharacter) {
    // A key with both fields 0 still counts as a key, unlike the empty list that a lone first
    // surrogate half gives in the table.
    const KeyPress noCharacter{0, 0};
    EXPECT_EQ(keysOf(down(0xde, u'\u00e9')), std::vector<KeyPress>{noCharacter});
    // As the first half gives no key and the second gives one, a surrogate pair comes out as one
    // key press, not two.
    EXPECT_EQ(keysOf(down(0, 0xde00)), std::vector<KeyPress>{noCharacter});   // second half
    EXPECT_EQ(keysOf(down('E', u'\u20ac', altGr)), std::vector<KeyPress>{noCharacter});
    // Alt puts Esc (27) first here too. The extra parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(keysOf(down(0xde, u'\u00e9', leftAltPressed)),
              (std::vector<KeyPress>{KeyPress{27, 0}, noCharacter}));
}

TEST(ConsoleKeyMap, AltReleasedAfterANumpadCodeGivesItsCharacter) {
    // Alt held, 5 2 typed on the numpad: the character '4' arrives with the release of Alt
    EXPECT_EQ(keysOf(ConsoleKeyRecord{false, 1, vkMenu, '4', 0}), parseKeyScript("4"));
    // Without a character the release of Alt gives nothing, so pressing and releasing Alt alone
    // types no key.
    EXPECT_EQ(keysOf(ConsoleKeyRecord{false, 1, vkMenu, 0, 0}), parseKeyScript(""));
}

}  // namespace
}  // namespace rhombic
