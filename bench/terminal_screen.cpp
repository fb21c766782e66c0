// The driver's VT screen: bytes in, cells and counts out. No I/O.
#include "terminal_screen.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace terminal_bench {
namespace {

// Rebuilds a text screen from a byte stream, one byte at a time. The parser state, the gathered
// sequence and the pending wrap persist between feed() calls, so a sequence may arrive split over
// several of them. Plain bytes print or move the cursor at once, while a control sequence is
// collected up to its final byte and then executed through the shared move, erase and scroll
// helpers. Rows and columns count from 1 and lose one only when they index the cells. The queries
// at the end read the cells and change nothing.
constexpr char escape = '\x1b';

// "12;5" -> {12, 5}; an empty field stays -1, the default of its sequence.
std::vector<int> splitParameters(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        // Without a further ';' find gives npos, which min turns into the end of the text. "12;"
        // therefore yields {12, -1}, and an empty text yields {-1}.
        const std::size_t end = std::min(text.find(';', start), text.size());
        int value = -1;
        // from_chars leaves the value alone when there is no number or it overflows, so such a
        // field also stays -1.
        if (end > start) std::from_chars(text.data() + start, text.data() + end, value);
        values.push_back(value);
        if (end >= text.size()) return values;
        start = end + 1;
    }
}

}  // namespace

VtScreen::VtScreen() {
    // The cells start as NUL characters, which the blank-trimming queries would take for text.
    for (auto& line : cells_) line.fill(' ');
}

// Screen, cursor and parser state stay. A sequence cut by the reset adds its remaining bytes to
// escapeBytes but is not counted again in escapeSequences.
void VtScreen::resetCounts() {
    counts_ = ByteCounts{};
    printed_.clear();
}

void VtScreen::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        ++counts_.bytes;
        // Where char is signed, bytes from 0x80 up would be negative and fail the printable test.
        // As it is, each takes one cell.
        const auto code = static_cast<unsigned char>(byte);
        switch (state_) {
        case State::Ground:
            if (byte == escape) {
                state_ = State::Escape;
                ++counts_.escapeSequences;
                ++counts_.escapeBytes;
            } else if (byte == '\r') {
                column_ = 1;
                wrapPending_ = false;
            } else if (byte == '\n' || byte == '\v' || byte == '\f') {
                lineFeed();
            } else if (byte == '\b') {
                if (column_ > 1) --column_;
                wrapPending_ = false;
            } else if (code >= 0x20 && code != 0x7f) {
                printCharacter(byte);
            }
            break;
        case State::Escape:
            ++counts_.escapeBytes;
            if (byte == '[') {
                state_ = State::Csi;
                sequence_.clear();
            } else if (byte == ']') {
                state_ = State::Osc;
            } else if (byte == '(' || byte == ')' || byte == '#') {
                // These introducers carry one more byte. Without the extra state, the B of ESC ( B
                // would be printed.
                state_ = State::EscapeSkipOne;
            } else {
                state_ = State::Ground;
                executeEscape(byte);
            }
            break;
        case State::EscapeSkipOne:
            ++counts_.escapeBytes;
            state_ = State::Ground;
            break;
        case State::Csi:
            ++counts_.escapeBytes;
            // Digits, ';' and '?' lie below 0x40, so they are gathered until a final byte arrives.
            if (code >= 0x40 && code <= 0x7e) {
                state_ = State::Ground;
                executeCsi(byte);
            } else {
                sequence_ += byte;
            }
            break;
        case State::Osc:
            ++counts_.escapeBytes;
            // An OSC string ends at BEL or at the backslash of ESC \, whose ESC is merely counted.
            if (byte == '\a' || byte == '\\') state_ = State::Ground;
            break;
        }
    }
}

void VtScreen::printCharacter(char character) {
    if (wrapPending_) {   // the deferred wrap of a character written in the last column
        column_ = 1;
        lineFeed();
    }
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = character;
    ++counts_.printable;
    printed_ += character;
    // The cursor stays on column 80 until another character comes. A full row followed by CR LF
    // thus moves down one row, not two.
    if (column_ == columns) {
        wrapPending_ = true;
    } else {
        ++column_;
    }
}

void VtScreen::lineFeed() {
    wrapPending_ = false;
    // Only the region's bottom row scrolls. Below the region the cursor descends to the last row
    // and stops there.
    if (row_ == scrollBottom_) {
        scrollUp(scrollTop_, scrollBottom_, 1);
    } else if (row_ < rows) {
        ++row_;
    }
}

void VtScreen::scrollUp(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // Copying from the top down reads each row before it is overwritten: for rows 2 to 4, 3
        // goes to 2, 4 to 3, and 4 is blanked.
        for (int r = top; r < bottom; ++r) {
            cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r)];
        }
        cells_[static_cast<std::size_t>(bottom - 1)].fill(' ');
    }
}

void VtScreen::scrollDown(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // This runs from the bottom up, or the top row would be copied over the whole range.
        for (int r = bottom; r > top; --r) {
            cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r - 2)];
        }
        cells_[static_cast<std::size_t>(top - 1)].fill(' ');
    }
}

void VtScreen::eraseCells(int row, int from, int to) {
    auto& line = cells_[static_cast<std::size_t>(row - 1)];
    // Only the columns are clamped; the row must already be on the screen.
    for (int c = std::max(from, 1); c <= std::min(to, columns); ++c) {
        line[static_cast<std::size_t>(c - 1)] = ' ';
    }
}

int VtScreen::parameter(std::size_t index, int fallback) const {
    const std::string_view text =
        !sequence_.empty() && sequence_.front() == '?' ? std::string_view(sequence_).substr(1)
                                                       : std::string_view(sequence_);
    const std::vector<int> values = splitParameters(text);
    // A missing, empty or zero field takes the fallback, so ESC [ 0 A moves up one row like ESC [
    // A.
    if (index >= values.size() || values[index] <= 0) return fallback;
    return values[index];
}

void VtScreen::moveTo(int row, int column) {
    // The limits are the screen's edges, not the scrolling region's. A move counts even if the
    // cursor ends where it was.
    row_ = std::clamp(row, 1, rows);
    column_ = std::clamp(column, 1, columns);
    wrapPending_ = false;
    ++counts_.cursorMoves;
}

void VtScreen::executeCsi(char final) {
    const bool isPrivate = !sequence_.empty() && sequence_.front() == '?';
    const int first = parameter(0, 1);
    switch (final) {
    case 'H':
    case 'f':
        moveTo(parameter(0, 1), parameter(1, 1));
        break;
    case 'A': moveTo(row_ - first, column_); break;
    case 'B': moveTo(row_ + first, column_); break;
    case 'C': moveTo(row_, column_ + first); break;
    case 'D': moveTo(row_, column_ - first); break;
    case 'E': moveTo(row_ + first, 1); break;
    case 'F': moveTo(row_ - first, 1); break;
    case 'G': moveTo(row_, first); break;
    case 'd': moveTo(first, column_); break;
    case 'J': {
        const int mode = parameter(0, 0);
        if (mode == 0) {
            eraseCells(row_, column_, columns);
            for (int r = row_ + 1; r <= rows; ++r) eraseCells(r, 1, columns);
        } else if (mode == 1) {
            for (int r = 1; r < row_; ++r) eraseCells(r, 1, columns);
            eraseCells(row_, 1, column_);
        } else {
            for (int r = 1; r <= rows; ++r) eraseCells(r, 1, columns);
        }
        break;
    }
    case 'K': {
        const int mode = parameter(0, 0);
        if (mode == 0) eraseCells(row_, column_, columns);
        if (mode == 1) eraseCells(row_, 1, column_);
        if (mode == 2) eraseCells(row_, 1, columns);
        break;
    }
    // The cursor's own cell is included: from column 10, a count of 3 blanks 10 to 12.
    case 'X': eraseCells(row_, column_, column_ + first - 1); break;
    case 'S': scrollUp(scrollTop_, scrollBottom_, first); break;
    case 'T': scrollDown(scrollTop_, scrollBottom_, first); break;
    case 'L':
        // The cursor's row serves as the region's top, so rows above it stay put. Outside the
        // region nothing happens.
        if (row_ >= scrollTop_ && row_ <= scrollBottom_) scrollDown(row_, scrollBottom_, first);
        break;
    case 'M':
        if (row_ >= scrollTop_ && row_ <= scrollBottom_) scrollUp(row_, scrollBottom_, first);
        break;
    case 'r':
        scrollTop_ = std::clamp(parameter(0, 1), 1, rows);
        // The top must be set first, as it is the lower limit here: "10;5" gives the region 10 to
        // 10, never an inverted one.
        scrollBottom_ = std::clamp(parameter(1, rows), scrollTop_, rows);
        moveTo(1, 1);
        break;
    case 'h':
    case 'l':
        if (isPrivate && parameter(0, 0) == 25) cursorVisible_ = final == 'h';
        break;
    default:   // colours, modes and reports change no cell
        break;
    }
}

void VtScreen::executeEscape(char final) {
    switch (final) {
    case '7':
        savedRow_ = row_;
        savedColumn_ = column_;
        break;
    case '8':
        // With nothing saved before, this goes to row 1, column 1.
        moveTo(savedRow_, savedColumn_);
        break;
    case 'D':
        lineFeed();
        break;
    case 'E':
        column_ = 1;
        lineFeed();
        break;
    case 'M':
        // The mirror of lineFeed(): at the region's top the content moves down instead of the
        // cursor going up.
        if (row_ == scrollTop_) {
            scrollDown(scrollTop_, scrollBottom_, 1);
        } else if (row_ > 1) {
            --row_;
        }
        break;
    default:
        break;
    }
}

std::string VtScreen::rowText(int row) const {
    const auto& line = cells_[static_cast<std::size_t>(row - 1)];
    std::string text(line.begin(), line.end());
    // For a blank row npos + 1 wraps to 0, which erases the whole text.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool VtScreen::shows(int row, int column, std::string_view text) const {
    const auto& line = cells_[static_cast<std::size_t>(row - 1)];
    // Three characters at column 78 just fit, as 77 + 3 is 80. The row is not checked and must be
    // 1 to 25.
    if (column < 1 || column - 1 + static_cast<int>(text.size()) > columns) return false;
    return std::equal(text.begin(), text.end(), line.begin() + (column - 1));
}

std::size_t VtScreen::textCharacters() const {
    std::size_t total = 0;
    for (const auto& line : cells_) {
        const std::string_view text(line.data(), line.size());
        const std::size_t first = text.find_first_not_of(' ');
        // Inner blanks count: "  ab cd" runs from index 2 to 6 and adds 5.
        if (first != std::string_view::npos) total += text.find_last_not_of(' ') - first + 1;
    }
    return total;
}

int VtScreen::rowsInUse() const {
    int used = 0;
    for (int r = 1; r <= rows; ++r) used += rowText(r).empty() ? 0 : 1;
    return used;
}

}  // namespace terminal_bench
