// Console key records (as ReadConsoleInputW gives them) -> KeyPress values. Pure and portable.
#include "hosts/console_key_map.hpp"

#include <algorithm>
#include <optional>

namespace rhombic {
namespace {

constexpr KeyPress special(std::uint8_t scanCode) { return KeyPress{0, scanCode}; }
constexpr KeyPress character(std::uint8_t code) { return KeyPress{code, 0}; }
constexpr KeyPress noCharacter{0, 0};   // outside ASCII: a key, but nothing to show

// The keys known by their virtual-key code alone.
std::optional<KeyPress> virtualKey(std::uint16_t code) {
    using namespace console;
    if (code >= vkF1 && code <= vkF12) {
        constexpr std::uint8_t functionKeys[] = {scan::f1, scan::f2, scan::f3, scan::f4,
                                                 scan::f5, scan::f6, scan::f7, scan::f8,
                                                 scan::f9, scan::f10, scan::f11, scan::f12};
        return special(functionKeys[code - vkF1]);
    }
    switch (code) {
    case vkLeft: return special(scan::left);
    case vkRight: return special(scan::right);
    case vkUp: return special(scan::up);
    case vkDown: return special(scan::down);
    case vkHome: return special(scan::home);
    case vkEnd: return special(scan::end);
    case vkPageUp: return special(scan::pageUp);
    case vkPageDown: return special(scan::pageDown);
    case vkInsert: return special(scan::insert);
    case vkDelete: return special(scan::del);
    // the characters these keys give vary with Ctrl (127, 10): the key is what counts
    case vkBack: return character(charcode::backspace);
    case vkTab: return character(charcode::tab);
    case vkReturn: return character(charcode::enter);
    case vkEscape: return character(charcode::escape);
    default: return std::nullopt;
    }
}

constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }

// The key of a character unit; none for a lone modifier or the first half of a pair.
std::optional<KeyPress> characterKey(char16_t unit) {
    if (unit == 0 || isHighSurrogate(unit)) return std::nullopt;
    if (unit == u'\n') return character(charcode::enter);       // Ctrl-J, a pasted line end
    if (unit == 0x7f) return character(charcode::backspace);   // DEL
    if (unit < 0x80) return character(static_cast<std::uint8_t>(unit));
    return noCharacter;
}

bool altAlone(std::uint32_t controlKeys) {
    using namespace console;
    const bool alt = (controlKeys & (leftAltPressed | rightAltPressed)) != 0;
    const bool ctrl = (controlKeys & (leftCtrlPressed | rightCtrlPressed)) != 0;
    return alt && !ctrl;   // with Ctrl too it is AltGr, or the Ctrl+Alt Windows treats as it
}

}  // namespace

std::vector<KeyPress> keysOf(const ConsoleKeyRecord& record) {
    std::vector<KeyPress> keys;
    if (!record.keyDown) {
        // Alt released after a code typed on the numpad: the record carries the character
        if (record.virtualKey == console::vkMenu) {
            if (const std::optional<KeyPress> key = characterKey(record.character)) {
                keys.push_back(*key);
            }
        }
        return keys;
    }
    std::optional<KeyPress> key = virtualKey(record.virtualKey);
    const bool byCode = key.has_value();
    if (!key) key = characterKey(record.character);
    if (!key) return keys;
    // Alt+x as a Linux terminal sends it, ESC x; the special keys ignore it as there
    const bool escapeFirst = altAlone(record.controlKeys) && (!byCode || key->charCode != 0);
    const int times = std::max<int>(record.repeatCount, 1);
    for (int time = 0; time < times; ++time) {
        if (escapeFirst) keys.push_back(character(charcode::escape));
        keys.push_back(*key);
    }
    return keys;
}

}  // namespace rhombic
