// The pseudo-terminal driver's own picture of the terminal: a 25x80 VT screen rebuilt from
// the bytes a program writes, with counts of what arrived. Knows nothing of the program.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace terminal_bench {

// What arrived since the counts were last reset.
struct ByteCounts {
    std::size_t bytes = 0;            // everything
    std::size_t printable = 0;        // characters placed in cells
    std::size_t escapeSequences = 0;  // ESC ... sequences, each counted once
    std::size_t escapeBytes = 0;      // the bytes of those sequences, ESC included
    std::size_t cursorMoves = 0;      // sequences that place the cursor (CUP, CHA, VPA, ...)
};

class VtScreen {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    VtScreen();

    // Applies the bytes as an xterm-like terminal would: deferred wrap at the last column,
    // scrolling region, the usual cursor, erase and scroll sequences. Others are skipped.
    void feed(std::string_view bytes);

    // Row `row` (1-based) with trailing blanks trimmed.
    std::string rowText(int row) const;
    // True when `text` stands on `row` from `column` (both 1-based).
    bool shows(int row, int column, std::string_view text) const;
    // For each row the characters from its first to its last non-blank cell, added up:
    // what a writer that skips only leading and trailing blanks must send.
    std::size_t textCharacters() const;
    // How many rows hold anything.
    int rowsInUse() const;

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool cursorVisible() const { return cursorVisible_; }

    const ByteCounts& counts() const { return counts_; }
    // The printable characters placed since the last reset, in order.
    const std::string& printed() const { return printed_; }
    void resetCounts();

private:
    enum class State { Ground, Escape, EscapeSkipOne, Csi, Osc };

    void printCharacter(char character);
    void lineFeed();
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void eraseCells(int row, int from, int to);
    void executeCsi(char final);
    void executeEscape(char final);
    int parameter(std::size_t index, int fallback) const;
    void moveTo(int row, int column);

    std::array<std::array<char, columns>, rows> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
    int scrollTop_ = 1;
    int scrollBottom_ = rows;
    int savedRow_ = 1;
    int savedColumn_ = 1;

    State state_ = State::Ground;
    std::string sequence_;   // parameter and intermediate bytes of the CSI being read
    ByteCounts counts_;
    std::string printed_;
};

}  // namespace terminal_bench
