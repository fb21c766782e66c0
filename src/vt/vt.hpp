// The VT100/xterm/Linux-console control sequences the terminal host sends and reads, each
// named for what it does. Plain text; no I/O.
#pragma once

#include <string>
#include <string_view>

namespace rhombic::vt {

// Output: what the renderer and the terminal host send.
// DECTCEM reset / set: the cursor invisible / visible.
inline constexpr std::string_view hideCursor = "\x1b[?25l";
inline constexpr std::string_view showCursor = "\x1b[?25h";
// DECAWM reset: a character in the last column leaves the cursor there. Set: the usual wrap.
inline constexpr std::string_view autowrapOff = "\x1b[?7l";
inline constexpr std::string_view autowrapOn = "\x1b[?7h";
// SGR 0: default colours, no bold, underline or reverse.
inline constexpr std::string_view plainAttributes = "\x1b[0m";
// ED 2: every cell of the window blank; the cursor stays where it is.
inline constexpr std::string_view eraseDisplay = "\x1b[2J";
// EL 0: blank from the cursor to the end of its row; the cursor stays.
inline constexpr std::string_view eraseLineEnd = "\x1b[K";
// CUP without parameters: the cursor to (1, 1).
inline constexpr std::string_view cursorHome = "\x1b[H";
// DECSTBM without parameters: the whole window scrolls again; the cursor goes home.
inline constexpr std::string_view resetScrollRegion = "\x1b[r";
// DECSC / DECRC: remember the cursor position and attributes / go back to them.
inline constexpr std::string_view saveCursor = "\x1b" "7";
inline constexpr std::string_view restoreCursor = "\x1b" "8";
inline constexpr char carriageReturn = '\r';  // CR: column 1 of the same row
inline constexpr char lineFeed = '\n';        // LF: one row down; on the bottom margin of the
                                              // scroll region the region moves up a row instead
inline constexpr char backspace = '\b';       // BS: one column left; nothing at column 1
inline constexpr std::string_view newLine = "\r\n";  // CR LF: column 1 of the next row

// CUP: the cursor to (row, column), 1-based, in its shortest form:
// (1, 1) -> "\x1b[H";  (5, 1) -> "\x1b[5H";  (5, 12) -> "\x1b[5;12H".
inline std::string cursorTo(int row, int column) {
    if (column == 1) {
        return row == 1 ? std::string(cursorHome) : "\x1b[" + std::to_string(row) + "H";
    }
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// DECSTBM: only rows top to bottom scroll on a line feed at the bottom margin; the cursor goes
// home. (1, 24) -> "\x1b[1;24r".
inline std::string scrollRegion(int top, int bottom) {
    return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}

// Input: the bytes that open the keyboard's escape sequences.
inline constexpr unsigned char escape = 0x1b;          // ESC: starts a sequence, or the Esc key
inline constexpr unsigned char csiIntroducer = '[';    // ESC [ : CSI, parameters, a final byte
inline constexpr unsigned char ss3Introducer = 'O';    // ESC O : SS3, one final byte
inline constexpr unsigned char linuxFunctionIntroducer = '[';  // ESC [ [ A-E: Linux F1-F5

}  // namespace rhombic::vt
