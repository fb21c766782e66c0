// Text from outside the program (a command line, a file name, an engine's log) made safe to
// show in a one-line message. Pure.
#pragma once

#include <string>
#include <string_view>

namespace rhombic {

// `text` with every byte that a terminal would not show as a character written as \x and two
// hex digits: the C0 controls and DEL, the C1 controls (U+0080 to U+009F, the bytes c2 80 to
// c2 9f), the line and paragraph separators and the marks that reorder text (U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069), and any byte of no valid UTF-8 character (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a code past U+10FFFF).
// Everything else, backslashes included, stays as it is: "a\nb\xc2\x9b" -> "a\x0ab\xc2\x9b"
// (as text), "Höhe" -> "Höhe".
std::string escapedText(std::string_view text);

// Each line of `text` as escapedText gives it, the line ends kept.
std::string escapedLines(std::string_view text);

}  // namespace rhombic
