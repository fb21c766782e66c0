// Terminal input bytes -> KeyPress values. Pure; the caller owns the clock.
#include "vt/key_decoder.hpp"

#include "vt/vt.hpp"

namespace rhombic {
namespace {

constexpr KeyPress character(unsigned char code) { return KeyPress{code, 0}; }
constexpr KeyPress special(std::uint8_t scanCode) { return KeyPress{0, scanCode}; }
constexpr KeyPress noCharacter{0, 0};   // a UTF-8 character: a key, but nothing to show

constexpr unsigned char deleteByte = 127;
constexpr unsigned char lineFeedByte = 10;
constexpr int largestParameter = 999;

constexpr bool isControl(unsigned char byte) { return byte < 0x20; }
constexpr bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xbf; }

// The key of a cursor-key style final byte, shared by CSI and SS3:
// A-D arrows, H Home, F End, P-S F1-F4, and rxvt's a-d for modified arrows.
std::optional<KeyPress> letterKey(unsigned char final) {
    switch (final) {
    case 'A': case 'a': return special(scan::up);
    case 'B': case 'b': return special(scan::down);
    case 'C': case 'c': return special(scan::right);
    case 'D': case 'd': return special(scan::left);
    case 'H': return special(scan::home);
    case 'F': return special(scan::end);
    case 'P': return special(scan::f1);
    case 'Q': return special(scan::f2);
    case 'R': return special(scan::f3);
    case 'S': return special(scan::f4);
    default: return std::nullopt;
    }
}

// The vt220 numbered keys, CSI n ~ (rxvt also ends them with $ ^ @ for Shift, Ctrl, both).
std::optional<KeyPress> numberedKey(int number) {
    switch (number) {
    case 1: case 7: return special(scan::home);   // 7: rxvt
    case 2: return special(scan::insert);
    case 3: return special(scan::del);
    case 4: case 8: return special(scan::end);    // 8: rxvt
    case 5: return special(scan::pageUp);
    case 6: return special(scan::pageDown);
    case 11: return special(scan::f1);
    case 12: return special(scan::f2);
    case 13: return special(scan::f3);
    case 14: return special(scan::f4);
    case 15: return special(scan::f5);
    case 17: return special(scan::f6);
    case 18: return special(scan::f7);
    case 19: return special(scan::f8);
    case 20: return special(scan::f9);
    case 21: return special(scan::f10);
    case 23: return special(scan::f11);
    case 24: return special(scan::f12);
    default: return std::nullopt;   // 16 and 22 are gaps; 25 up are F13 and beyond
    }
}

// SS3 in application keypad mode: the keys are what is printed on them.
std::optional<KeyPress> keypadKey(unsigned char final) {
    if (final >= 'p' && final <= 'y') {   // SS3 p..y: the digits 0..9
        return character(static_cast<unsigned char>('0' + (final - 'p')));
    }
    switch (final) {
    case 'M': return character(charcode::enter);
    case 'I': return character(charcode::tab);
    case 'j': return character('*');
    case 'k': return character('+');
    case 'l': return character(',');
    case 'm': return character('-');
    case 'n': return character('.');
    case 'o': return character('/');
    case 'X': return character('=');
    default: return std::nullopt;
    }
}

}  // namespace

void KeyDecoder::feed(unsigned char byte) {
    // A control or non-ASCII byte breaks a CSI or SS3 sequence off: the sequence is dropped
    // and the byte decoded afresh.
    const bool inSequence =
        state_ == State::Csi || state_ == State::Ss3 || state_ == State::LinuxFunction;
    if (inSequence && (isControl(byte) || byte >= 0x80)) state_ = State::Ground;
    switch (state_) {
    case State::Ground: ground(byte); break;
    case State::Escape: escape(byte); break;
    case State::Csi: csi(byte); break;
    case State::Ss3: ss3(byte); break;
    case State::LinuxFunction:
        // ESC [ [ A..E are F1..F5; anything else is dropped
        if (byte >= 'A' && byte <= 'E') {
            push(special(static_cast<std::uint8_t>(scan::f1 + (byte - 'A'))));
        }
        state_ = State::Ground;
        break;
    case State::Utf8:
        if (isContinuation(byte)) {
            if (--utf8Missing_ == 0) {
                push(noCharacter);
                state_ = State::Ground;
            }
            break;
        }
        push(noCharacter);   // a character cut short still was a key press
        state_ = State::Ground;
        ground(byte);
        break;
    }
}

void KeyDecoder::ground(unsigned char byte) {
    const bool afterCarriageReturn = afterCarriageReturn_;
    afterCarriageReturn_ = false;
    if (byte == vt::escape) {
        state_ = State::Escape;
    } else if (byte == '\r') {
        push(character(charcode::enter));
        afterCarriageReturn_ = true;
    } else if (byte == lineFeedByte) {
        if (!afterCarriageReturn) push(character(charcode::enter));   // CR LF is one Enter
    } else if (byte == deleteByte || byte == charcode::backspace) {
        push(character(charcode::backspace));
    } else if (byte < 0x80) {
        push(character(byte));   // printable, and control keys such as Ctrl-C as themselves
    } else if (byte >= 0xc2 && byte <= 0xf4) {   // a UTF-8 lead byte
        utf8Missing_ = byte < 0xe0 ? 1 : byte < 0xf0 ? 2 : 3;
        state_ = State::Utf8;
    } else {
        push(noCharacter);   // a stray continuation or a byte UTF-8 never uses
    }
}

void KeyDecoder::startSequence(State state) {
    state_ = state;
    firstParameter_ = 0;
    parameterIndex_ = 0;
    sequenceBytes_ = 0;
    unusualSequence_ = false;
}

void KeyDecoder::escape(unsigned char byte) {
    if (byte == vt::csiIntroducer) {
        startSequence(State::Csi);
    } else if (byte == vt::ss3Introducer) {
        startSequence(State::Ss3);
    } else {
        // Esc, then the byte as a key of its own: ESC ESC leaves the second one pending
        push(character(charcode::escape));
        state_ = State::Ground;
        ground(byte);
    }
}

void KeyDecoder::csi(unsigned char byte) {
    if (byte == deleteByte) return;   // ignored inside a sequence
    const bool first = sequenceBytes_++ == 0;
    if (first && byte == vt::linuxFunctionIntroducer) {
        state_ = State::LinuxFunction;
    } else if (byte >= '0' && byte <= '9') {
        if (parameterIndex_ == 0 && !unusualSequence_) {
            firstParameter_ = firstParameter_ * 10 + (byte - '0');
            // no key has so large a number; stop counting before int would overflow
            if (firstParameter_ > largestParameter) unusualSequence_ = true;
        }
    } else if (byte == ';') {
        ++parameterIndex_;
    } else if (byte == '$' && !unusualSequence_) {
        finishCsi(byte);   // rxvt's Shift forms end in '$', which is otherwise an intermediate
    } else if (byte >= 0x20 && byte <= 0x3f) {
        unusualSequence_ = true;   // private markers, sub-parameters, intermediates
    } else {
        finishCsi(byte);   // 0x40-0x7e: the final byte
    }
}

void KeyDecoder::finishCsi(unsigned char final) {
    state_ = State::Ground;
    if (unusualSequence_) return;   // mouse reports, focus events and the like: nothing
    std::optional<KeyPress> key;
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        key = numberedKey(firstParameter_);
    } else if (firstParameter_ <= 1) {   // CSI C, CSI 1;5C: the modifier does not matter
        key = letterKey(final);
    }
    if (key) push(*key);
}

void KeyDecoder::ss3(unsigned char byte) {
    ++sequenceBytes_;
    if ((byte >= '0' && byte <= '9') || byte == ';') return;   // old xterm's ESC O 5 P: a modifier
    state_ = State::Ground;
    if (const std::optional<KeyPress> key = letterKey(byte)) {
        push(*key);
    } else if (const std::optional<KeyPress> keypad = keypadKey(byte)) {
        push(*keypad);
    }
}

void KeyDecoder::inputQuiet() {
    switch (state_) {
    case State::Ground: break;
    case State::Escape: push(character(charcode::escape)); break;
    case State::Csi:
    case State::Ss3:
        if (sequenceBytes_ == 0) {   // Esc and '[' or 'O' typed in a hurry, or Alt with them
            push(character(charcode::escape));
            push(character(state_ == State::Csi ? vt::csiIntroducer : vt::ss3Introducer));
        }
        break;   // a longer half sequence is dropped
    case State::LinuxFunction: break;
    case State::Utf8: push(noCharacter); break;
    }
    state_ = State::Ground;
    afterCarriageReturn_ = false;
}

std::optional<KeyPress> KeyDecoder::next() {
    if (keys_.empty()) return std::nullopt;
    const KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace rhombic
