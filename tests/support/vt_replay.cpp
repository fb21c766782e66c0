// A tiny VT terminal for the tests and the terminal bench: bytes in, cells and counts out.
// No I/O.
#include "support/vt_replay.hpp"

#include <algorithm>
#include <cassert>
#include <initializer_list>

#include "vt/renderer.hpp"

namespace rhombic {
namespace {

// The parts one after the other, appended to one string (the + of two temporary strings
// draws a false -Wrestrict from GCC 12 at -O3).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

// (12, 5) -> "(12, 5)"
std::string describe(Position at) {
    return joined({"(", std::to_string(at.row), ", ", std::to_string(at.column), ")"});
}

// The view points at the caller's character, so it must not outlive it; a temporary lasts just to
// the end of the full expression.
std::string_view characterText(const char& character) { return {&character, 1}; }

}   // namespace

// The scroll region starts as the whole window, with bottom_ on its last row.
VtReplay::VtReplay(Window window)
    : window_(window),
      cells_(static_cast<std::size_t>(window.rows),
             std::string(static_cast<std::size_t>(window.columns), ' ')),
      bottom_(window.rows) {
    // a window the frame's first 24 rows fit in
    assert(window.rows >= scrollRows && window.columns >= screenColumns);
}

// Rows and columns beyond the frame keep the blanks of the delegated constructor. With a 24-row
// window, a frame cursor on row 25 starts on row 24.
VtReplay::VtReplay(const ScreenBuffer& frame, Window window) : VtReplay(window) {
    const int rows = std::min(window.rows, screenRows);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            cell(row, column) = drawnCharacter(frame.cell(row, column).character);
        }
    }
    cursor_ = Position{std::min(frame.cursor().row, rows), frame.cursor().column};
    cursorVisible_ = frame.cursorVisible();
}

// Turns 1-based positions into indexes without a range check, as at() does; callers must stay
// inside the window.
char& VtReplay::cell(int row, int column) {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

char VtReplay::at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string VtReplay::rowText(int row) const {
    std::string text = cells_[static_cast<std::size_t>(row - 1)];
    // In a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool VtReplay::shows(int row, int column, std::string_view text) const {
    const std::string_view line = cells_[static_cast<std::size_t>(row - 1)];
    const auto from = static_cast<std::size_t>(column - 1);
    // The test of column comes first because column 0 would make `from` wrap round to a huge
    // value.
    return column >= 1 && from + text.size() <= line.size() && line.substr(from, text.size()) == text;
}

void VtReplay::put(char character) {
    // The wrap is put off until another character comes. In an 80-column window the 80th character
    // leaves the cursor in column 80, and the 81st lands in column 1 of the next row, scrolling if
    // that row was the bottom margin.
    if (wrapPending_) {   // the character after one in the last column goes to the next row
        wrapPending_ = false;
        cursor_.column = 1;
        lineFeed();
    }
    // The fault is recorded, but the character is still placed, so a window larger than the frame
    // shows where it went.
    if (cursor_.row > screenRows || cursor_.column > screenColumns) {
        fault(joined({"character '", characterText(character), "' outside the 80x25 frame at ",
                      describe(cursor_)}));
    }
    cell(cursor_.row, cursor_.column) = character;
    ++counts_.printable;
    printed_ += character;
    // Without autowrap the cursor stays in the last column and the next character overwrites this
    // one.
    if (cursor_.column < window_.columns)
        ++cursor_.column;
    else if (window_.autowrap)
        wrapPending_ = true;
}

// Scrolling happens at the bottom margin, not at the window's edge. With a region of rows 1 to 24
// in a 25-row window, a line feed on row 24 scrolls and one on row 25 does nothing.
void VtReplay::lineFeed() {
    if (cursor_.row == bottom_)
        scrollRegionUp();
    else if (cursor_.row < window_.rows)
        ++cursor_.row;
}

void VtReplay::scrollRegionUp() {
    const auto first = cells_.begin() + (top_ - 1);
    const auto last = cells_.begin() + bottom_;
    // The region's top row is rotated to its bottom and then blanked; rows outside the margins do
    // not move.
    std::rotate(first, first + 1, last);
    cells_[static_cast<std::size_t>(bottom_ - 1)].assign(static_cast<std::size_t>(window_.columns),
                                                         ' ');
}

void VtReplay::resetCounts() {
    counts_ = ByteCounts{};
    printed_.clear();
}

void VtReplay::apply(std::string_view bytes) {
    for (const char byte : bytes) {
        // Bytes are counted here and not in take(), which calls itself for the byte after a lone
        // ESC and would count that byte twice.
        ++counts_.bytes;
        take(byte);
    }
}

// One step of the parser: ESC leads from Text to Escape, [ on to Sequence, and the final byte back
// to Text and into control(). ESC [ 12;40H collects 12 and 40, then calls control('H'), and adds 8
// to escapeBytes. The state lives in members, so a sequence may be split anywhere between calls.
void VtReplay::take(char byte) {
    switch (state_) {
        case State::Text:
            if (byte >= ' ' && byte <= '~') {
                put(byte);
            } else if (byte == '\r') {
                cursor_.column = 1;
                wrapPending_ = false;
            } else if (byte == '\n') {   // the column stays: no newline translation is assumed
                lineFeed();
                // A line feed after the last column drops the pending wrap; otherwise the next
                // character would go down a second row.
                wrapPending_ = false;
            } else if (byte == '\b') {
                if (cursor_.column > 1) --cursor_.column;
                wrapPending_ = false;
            } else if (byte == '\x1b') {
                state_ = State::Escape;
                ++counts_.escapeSequences;
                ++counts_.escapeBytes;
            } else {
                fault(joined({"unexpected byte ", std::to_string(static_cast<unsigned char>(byte))}));
            }
            return;
        case State::Escape:
            if (byte == '[') {
                ++counts_.escapeBytes;
                state_ = State::Sequence;
                privateMarker_ = false;
                inNumber_ = false;
                parameters_.clear();
            } else if (byte == '7' || byte == '8') {
                ++counts_.escapeBytes;
                state_ = State::Text;
                if (byte == '7') {
                    // Just the position is saved, not the margins. ESC 8 without an earlier ESC 7
                    // goes home, where saved_ starts.
                    saved_ = cursor_;
                } else {
                    cursor_ = saved_;
                    ++counts_.cursorMoves;
                }
                wrapPending_ = false;
            } else {   // a lone ESC; the byte after it stands for itself
                state_ = State::Text;
                fault("unexpected byte 27");
                // The state is Text again, so this goes one call deep; a second ESC here starts a
                // new sequence.
                take(byte);
            }
            return;
        case State::Sequence:
            ++counts_.escapeBytes;
            // The marker counts only straight after the [. Anywhere else the ? is taken as the
            // final byte, and control() reports it.
            if (byte == '?' && parameters_.empty() && !privateMarker_) {
                privateMarker_ = true;
            } else if (byte == ';') {
                // An empty place counts as 0, so 5;;7 gives 5, 0, 7. Nothing is stored for an
                // empty place at the end: 5; gives just 5, and control() reads the absent one as
                // 0.
                if (!inNumber_) parameters_.push_back(0);
                inNumber_ = false;
            } else if (byte >= '0' && byte <= '9') {
                if (!inNumber_) parameters_.push_back(0);
                inNumber_ = true;
                parameters_.back() = parameters_.back() * 10 + (byte - '0');
            } else {
                state_ = State::Text;
                control(byte);
            }
            return;
    }
}

void VtReplay::control(char final) {
    const auto parameter = [&](std::size_t index) {
        return index < parameters_.size() ? parameters_[index] : 0;
    };
    // Private sequences return before the pending wrap is cleared below, so showing or hiding the
    // cursor in the last column does not lose the wrap. Exactly one mode is accepted: ?7;25h is a
    // fault.
    if (privateMarker_) {
        const bool set = final == 'h';
        if ((final != 'h' && final != 'l') || parameters_.size() != 1) {
            fault(joined({"unknown private sequence ending in ", characterText(final)}));
        } else if (parameter(0) == 25) {
            cursorVisible_ = set;
        } else if (parameter(0) == 7) {
            window_.autowrap = set;
            if (!set) wrapPending_ = false;
        } else {
            fault(joined({"unknown mode ", std::to_string(parameter(0))}));
        }
        return;
    }
    wrapPending_ = false;
    switch (final) {
        case 'H': {   // CUP
            // Absent and zero parameters mean 1, so ESC [ H goes to (1, 1).
            const Position to{std::max(parameter(0), 1), std::max(parameter(1), 1)};
            if (to.row > window_.rows || to.column > window_.columns)
                fault(joined({"cursor moved off to ", describe(to)}));
            // Clamping after the fault keeps the cursor on the grid, which cell() relies on: row
            // 25 in a 24-row window becomes row 24.
            cursor_ =
                Position{std::min(to.row, window_.rows), std::min(to.column, window_.columns)};
            ++counts_.cursorMoves;
            break;
        }
        case 'K': {   // EL
            const int mode = parameter(0);
            // Mode 0 clears from the cursor to the end of the row, mode 1 from the start through
            // the cursor, and other values the whole row. The cursor does not move.
            const int from = mode == 0 ? cursor_.column : 1;
            const int to = mode == 1 ? cursor_.column : window_.columns;
            for (int column = from; column <= to; ++column) cell(cursor_.row, column) = ' ';
            break;
        }
        case 'J': {   // ED
            const int mode = parameter(0);
            for (int row = 1; row <= window_.rows; ++row) {
                // Whole rows are cleared here and the cursor's own row in part below. At (10, 5),
                // mode 0 clears rows 11 on and row 10 from column 5; mode 1 clears rows 1 to 9 and
                // row 10 through column 5.
                const bool whole = mode == 2 || (mode == 0 && row > cursor_.row) ||
                                   (mode == 1 && row < cursor_.row);
                if (whole)
                    cells_[static_cast<std::size_t>(row - 1)].assign(
                        static_cast<std::size_t>(window_.columns), ' ');
            }
            if (mode == 0)
                for (int column = cursor_.column; column <= window_.columns; ++column)
                    cell(cursor_.row, column) = ' ';
            if (mode == 1)
                for (int column = 1; column <= cursor_.column; ++column)
                    cell(cursor_.row, column) = ' ';
            break;
        }
        case 'r': {   // DECSTBM: the cursor goes home
            // Absent or zero margins stand for the window's edges, so ESC [ r restores scrolling
            // of the whole window. A bad pair leaves the old margins in force, but the cursor
            // still goes home.
            const int top = parameter(0) == 0 ? 1 : parameter(0);
            const int bottom = parameter(1) == 0 ? window_.rows : parameter(1);
            if (top >= bottom || bottom > window_.rows)
                fault("bad scroll region");
            else {
                top_ = top;
                bottom_ = bottom;
            }
            cursor_ = Position{};
            ++counts_.cursorMoves;
            break;
        }
        case 'm':
            // Cells hold no attributes, so a plain reset, ESC [ m or ESC [ 0m, changes nothing in
            // the grid.
            if (parameter(0) != 0 || parameters_.size() > 1)
                fault("colour or attribute other than SGR 0");
            break;
        default:
            fault(joined({"unknown sequence ending in ", characterText(final)}));
    }
}

std::string VtReplay::differenceFrom(const ScreenBuffer& frame) const {
    // Faults come first, since after an unknown sequence a wrong cell may be just a consequence.
    // Cells follow row by row, then the cursor and its visibility.
    if (!faults_.empty()) return "fault: " + faults_.front();
    if (state_ != State::Text) return "fault: sequence cut short";
    const int rows = std::min(window_.rows, screenRows);
    for (int row = 1; row <= window_.rows; ++row) {
        for (int column = 1; column <= window_.columns; ++column) {
            const bool inFrame = row <= rows && column <= screenColumns;
            // The same mapping as in the constructor from a frame, so a replay built from a frame
            // shows no difference from it until bytes arrive.
            const char wanted = inFrame ? drawnCharacter(frame.cell(row, column).character) : ' ';
            if (at(row, column) != wanted) {
                const char shown = at(row, column);
                return joined({"cell ", describe(Position{row, column}), " shows '",
                               characterText(shown), "', not '", characterText(wanted), "'"});
            }
        }
    }
    const Position wantedCursor{std::min(frame.cursor().row, rows), frame.cursor().column};
    if (cursor_ != wantedCursor)
        return joined({"cursor at ", describe(cursor_), ", not ", describe(wantedCursor)});
    if (cursorVisible_ != frame.cursorVisible())
        return cursorVisible_ ? "cursor visible" : "cursor hidden";
    return {};
}

}   // namespace rhombic
