// A tiny VT terminal for tests: applies our output bytes to a grid of cells. No I/O.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_buffer.hpp"

namespace rhombic {

// Understands what a VT100-style terminal does with printable ASCII, CR, LF, BS, ESC 7/8,
// CUP, EL, ED, DECSTBM, SGR 0 and DECSET/DECRST 7 and 25, on a window of any size, with
// autowrap on (the pending wrap of the last column) or off. Anything else is a fault.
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
    Position cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool autowrap() const { return window_.autowrap; }
    bool wholeScreenScrolls() const { return top_ == 1 && bottom_ == window_.rows; }
    // Unknown bytes and sequences, moves off the window, characters outside the 80x25 frame.
    const std::vector<std::string>& faults() const { return faults_; }
    // For leftovers that were not ours to begin with.
    void clearFaults() { faults_.clear(); }
    // "" when the terminal shows the rows of `frame` that fit, blank cells beyond them, frame's
    // cursor where it can stand and its visibility, with no faults; else the first difference.
    std::string differenceFrom(const ScreenBuffer& frame) const;

private:
    void put(char character);
    void lineFeed();
    void scrollRegionUp();
    void control(char final, const std::vector<int>& parameters, bool privateMarker);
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
    std::vector<std::string> faults_;
};

}  // namespace rhombic
