// Terminal input bytes -> KeyPress values. Pure; the caller owns the clock.
#pragma once

#include <deque>
#include <optional>

#include "screen/key_press.hpp"

namespace rhombic {

// How long a host lets a lone ESC wait for the rest of a sequence before it calls inputQuiet,
// so that it counts as the Esc key.
inline constexpr int escapeQuietMs = 30;

// Decodes what xterm, tmux, screen, rxvt, vt220 terminals and the Linux console send:
// - printable and control bytes as themselves (Ctrl-C 3, Tab 9); DEL 127 and BS 8 as 8;
//   CR and LF as Enter 13, and CR LF together as one Enter;
// - cursor keys, Home, End, Insert, Delete, PgUp, PgDn and F1-F12 in their CSI, SS3 and
//   Linux-console forms, with or without modifiers, as {0, scan code} (key_press.hpp);
//   the application-keypad forms (SS3 p..y, M, ...) as the digits, signs and Enter they are on;
// - an unknown or malformed CSI/SS3 sequence is dropped whole: none of its bytes reaches the
//   program as a character;
// - ESC followed by anything but '[' or 'O' is the Esc key and then that byte decoded afresh,
//   so Esc typed just before a digit (or Alt-digit) keeps both keys;
// - each UTF-8 character, and each malformed UTF-8 byte run, is one key without a character,
//   {0, 0}: the program shows ASCII only, yet the key still counts as a key press.
// At most one key comes out per byte fed.
class KeyDecoder {
public:
    // Takes the next input byte; a key it completes waits for next().
    void feed(unsigned char byte);
    // The input has paused: a lone ESC becomes the Esc key {27, 0}; ESC [ or ESC O alone become
    // Esc and '[' or 'O'; a longer half sequence is dropped; a half UTF-8 character becomes
    // {0, 0}. Nothing stays pending afterwards, and a later LF is an Enter of its own.
    void inputQuiet();
    // The oldest decoded key not yet taken.
    std::optional<KeyPress> next();
    // A sequence is half read: the host should call inputQuiet after a short pause.
    bool waitingForQuiet() const { return state_ != State::Ground; }

private:
    enum class State { Ground, Escape, Csi, LinuxFunction, Ss3, Utf8 };

    void ground(unsigned char byte);
    void escape(unsigned char byte);
    void csi(unsigned char byte);
    void ss3(unsigned char byte);
    void finishCsi(unsigned char final);
    void startSequence(State state);
    void push(KeyPress key) { keys_.push_back(key); }

    State state_ = State::Ground;
    // CSI/SS3 parameters: only the first number matters; the rest are modifiers.
    int firstParameter_ = 0;      // 0 when absent
    int parameterIndex_ = 0;      // how many ';' seen
    int sequenceBytes_ = 0;       // bytes after the introducer
    bool unusualSequence_ = false;  // private marker, intermediate or huge number: no key
    int utf8Missing_ = 0;         // continuation bytes still to come
    bool afterCarriageReturn_ = false;
    std::deque<KeyPress> keys_;
};

}  // namespace rhombic
