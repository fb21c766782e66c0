// The 25x80 cell screen: cursor, wrap, scroll. No I/O.
#include "screen/screen_buffer.hpp"

#include <algorithm>
#include <cassert>

namespace rhombic {

const Cell& ScreenBuffer::cell(int row, int column) const {
    // 1-based, on the screen
    assert(row >= 1 && row <= screenRows && column >= 1 && column <= screenColumns);
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string ScreenBuffer::rowText(int row) const {
    std::string text;
    text.reserve(screenColumns);
    for (int column = 1; column <= screenColumns; ++column) text += cell(row, column).character;
    return text;
}

void ScreenBuffer::setCursor(Position at) {
    // putCharacter indexes the cells from the cursor with no check of its own, so it relies on
    // this range.
    assert(at.row >= 1 && at.row <= screenRows && at.column >= 1 && at.column <= screenColumns);
    cursor_ = at;
}

void ScreenBuffer::putCharacter(char character) {
    cells_[static_cast<std::size_t>(cursor_.row - 1)][static_cast<std::size_t>(cursor_.column - 1)] =
        Cell{character, textAttribute};
    // The wrap comes at once, not with the next character: a write at (24, 80) scrolls and leaves
    // the cursor at (24, 1).
    if (++cursor_.column > screenColumns) lineBreak();
}

void ScreenBuffer::lineBreak() {
    cursor_.column = 1;
    if (cursor_.row < scrollRows) {
        ++cursor_.row;
    } else {
        // row 24 stays and scrolls; row 25 (reached only by a move) goes up to 24 first
        cursor_.row = scrollRows;
        scrollUp();
    }
}

void ScreenBuffer::scrollUp() {
    // Front to back, because the ranges overlap: each row is copied up before it is overwritten.
    std::move(cells_.begin() + 1, cells_.begin() + scrollRows, cells_.begin());
    // The move leaves the old row 24 in place too; unblanked, it would show twice.
    cells_[scrollRows - 1].fill(Cell{});
}

// Follows a wrap back even after a scroll: the character written at (24, 80) is now at (23, 80),
// where the step from (24, 1) lands.
void ScreenBuffer::stepBack() {
    if (cursor_.column > 1) {
        --cursor_.column;
    } else if (cursor_.row > 1) {
        --cursor_.row;
        cursor_.column = screenColumns;
    }
}

void ScreenBuffer::clear() {
    for (auto& row : cells_) row.fill(Cell{});
    // Cursor visibility is kept.
    cursor_ = Position{};
}

}  // namespace rhombic
