// Two frames -> the escape bytes that turn the first into the second. Pure.
#pragma once

#include <array>
#include <string>

#include "screen/screen_buffer.hpp"

namespace rhombic {

// The character a cell is drawn with: printable ASCII as itself, anything else as '?', so no
// stray byte can start a control sequence on the terminal.
char drawnCharacter(char character);

// The characters a frame shows, row by row.
using DrawnRow = std::array<char, screenColumns>;
using Drawn = std::array<DrawnRow, screenRows>;

// From a terminal that shows rows 1 to `shownRows` of `shown` (autowrap off, SGR 0, cursor at
// shown's cursor and shown or hidden as there) to one that shows `next`: only cells that differ
// are written, then the cursor is placed on next's cursor (row 25 on row 24 when only 24 rows are
// shown) and shown or hidden. Uses CUP, CR, BS, EL, ED and DECSTBM + LF for a scroll, whichever
// costs fewest bytes. Equal frames give "". Precondition: shownRows is 24 or 25.
std::string renderDiff(const ScreenBuffer& shown, const ScreenBuffer& next,
                       int shownRows = screenRows);

// Remembers what the terminal shows from one frame to the next.
class Renderer {
public:
    // Precondition: shownRows is 24 or 25.
    explicit Renderer(int shownRows = screenRows);

    // The bytes that make the terminal show `next`. The first frame, and the first after
    // forget(), clears the whole terminal and draws from the top-left corner.
    std::string render(const ScreenBuffer& next);
    // What the terminal shows is no longer known (resized, resumed, written over).
    void forget() { known_ = false; }
    // How many rows of the frame the window holds (24 or 25); a change means a full redraw.
    void setShownRows(int rows);
    int shownRows() const { return shownRows_; }

private:
    ScreenBuffer shown_;
    Drawn shownCells_{};   // shown_'s characters as drawn, kept so each frame is mapped once
    int shownRows_;
    bool known_ = false;
};

}  // namespace rhombic
