// A tiny VT terminal for the tests and the terminal bench: applies our output bytes to a grid
// of cells and counts what arrived. No I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_buffer.hpp"

namespace rhombic {

// What arrived since the counts were last reset.
struct ByteCounts {
    std::size_t bytes = 0;            // everything
    std::size_t printable = 0;        // characters placed in cells
    std::size_t escapeSequences = 0;  // ESC ... sequences, each counted once
    std::size_t escapeBytes = 0;      // the bytes of those sequences, ESC included
    std::size_t cursorMoves = 0;      // sequences that place the cursor: CUP, DECSTBM, ESC 8
};

// Understands what a VT100-style terminal does with printable ASCII, CR, LF, BS, ESC 7/8,
// CUP, EL, ED, DECSTBM, SGR 0 and DECSET/DECRST 7 and 25, on a window of any size, with
// autowrap on (the pending wrap of the last column) or off. Anything else is a fault. A
// sequence may arrive in pieces, over several calls of apply.
class VtReplay {
public:
    struct Window {
        int rows = screenRows;
        int columns = screenColumns;
        bool autowrap = false;
    };

    // A fresh terminal: blank, cursor at (1, 1) and visible.
    explicit VtReplay(Window window);
    // A terminal that shows the first window.rows rows of `frame`, with its cursor (row 25 on
    // row 24 in a 24-row window) and its visibility.
    VtReplay(const ScreenBuffer& frame, Window window);

    void apply(std::string_view bytes);

    char at(int row, int column) const;
    // Row `row` (1-based) with trailing blanks trimmed.
    std::string rowText(int row) const;
    // True when `text` stands on `row` from `column` (both 1-based).
    bool shows(int row, int column, std::string_view text) const;
    Position cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool autowrap() const { return window_.autowrap; }
    bool wholeScreenScrolls() const { return top_ == 1 && bottom_ == window_.rows; }

    const ByteCounts& counts() const { return counts_; }
    // The printable characters placed since the counts were last reset, in order.
    const std::string& printed() const { return printed_; }
    void resetCounts();

    // Unknown bytes and sequences, moves off the window, characters outside the 80x25 frame.
    const std::vector<std::string>& faults() const { return faults_; }
    // For leftovers that were not ours to begin with.
    void clearFaults() { faults_.clear(); }
    // "" when the terminal shows the rows of `frame` that fit, blank cells beyond them, frame's
    // cursor where it can stand and its visibility, with no faults and no sequence left
    // unfinished; else the first difference.
    std::string differenceFrom(const ScreenBuffer& frame) const;

private:
    enum class State { Text, Escape, Sequence };

    void take(char byte);
    void put(char character);
    void lineFeed();
    void scrollRegionUp();
    void control(char final);
    void fault(std::string what) { faults_.push_back(std::move(what)); }
    char& cell(int row, int column);

    Window window_;
    std::vector<std::string> cells_;   // window rows of window columns
    Position cursor_{};
    Position saved_{};
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
    int top_ = 1;
    int bottom_;

    // The control sequence being read: ESC [, an optional ?, numbers split by ;.
    State state_ = State::Text;
    bool privateMarker_ = false;
    bool inNumber_ = false;
    std::vector<int> parameters_;

    ByteCounts counts_;
    std::string printed_;
    std::vector<std::string> faults_;
};

}  // namespace rhombic
