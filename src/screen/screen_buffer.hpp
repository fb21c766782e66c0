// The 25x80 cell screen: cells, cursor, wrap, scroll. No I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rhombic {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int scrollRows = 24;             // rows 1 to 24 scroll; row 25 never does
inline constexpr std::uint8_t textAttribute = 7;  // light grey on black

struct Position {
    int row = 1;      // 1 to 25
    int column = 1;   // 1 to 80
    bool operator==(const Position&) const = default;
};

struct Cell {
    char character = ' ';
    std::uint8_t attribute = textAttribute;
    bool operator==(const Cell&) const = default;
};

class ScreenBuffer {
public:
    // All blank, cursor at (1, 1) and hidden.
    ScreenBuffer() = default;

    // Precondition: 1 <= row <= 25, 1 <= column <= 80.
    const Cell& cell(int row, int column) const;
    // The 80 characters of `row`.
    std::string rowText(int row) const;

    Position cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    // Precondition: `at` lies on the screen.
    void setCursor(Position at);
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Places `character` under the cursor and moves on; past column 80, a line break.
    void putCharacter(char character);
    // Column 1 of the next row; on row 24 the scroll area scrolls; row 25 goes to 24 and scrolls.
    void lineBreak();
    // Rows 2-24 onto 1-23, row 24 blank, row 25 untouched.
    void scrollUp();
    // One cell back: previous column, or column 80 of the row above; stays at (1, 1).
    void stepBack();
    // Every cell blank, cursor at (1, 1).
    void clear();

    bool operator==(const ScreenBuffer&) const = default;

private:
    std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
    Position cursor_{};
    bool cursorVisible_ = false;
};

}  // namespace rhombic
