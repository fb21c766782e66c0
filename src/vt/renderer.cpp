// Two frames -> the escape bytes that turn the first into the second. Pure.
#include "vt/renderer.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <vector>

#include "vt/vt.hpp"

namespace rhombic {
namespace {

// Where the terminal's cursor stands; unknown after a character in column 80 (a wider window
// moves on to column 81, an 80-column one stays) and after a scroll.
struct TerminalCursor {
    bool known = false;
    Position at{};
};

// drawnCharacter for every code, looked up once per cell.
constexpr std::array<char, 256> drawnTable = [] {
    std::array<char, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const char character = static_cast<char>(code);
        table[static_cast<std::size_t>(code)] = character >= ' ' && character <= '~' ? character : '?';
    }
    return table;
}();

Drawn drawn(const ScreenBuffer& frame) {
    Drawn rows;
    for (int row = 1; row <= screenRows; ++row) {
        const Cell* cells = &frame.cell(row, 1);   // a row's 80 cells lie side by side
        DrawnRow& out = rows[static_cast<std::size_t>(row - 1)];
        for (std::size_t column = 0; column < screenColumns; ++column) {
            out[column] = drawnTable[static_cast<unsigned char>(cells[column].character)];
        }
    }
    return rows;
}

Drawn blankDrawn() {
    Drawn rows{};
    for (DrawnRow& row : rows) row.fill(' ');
    return rows;
}

char at(const Drawn& frame, int row, int column) {
    return frame[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const DrawnRow& rowOf(const Drawn& frame, int row) {
    return frame[static_cast<std::size_t>(row - 1)];
}

bool blankRow(const DrawnRow& row) {
    return std::all_of(row.begin(), row.end(), [](char character) { return character == ' '; });
}

// The cursor of `frame` as far as a window of `rows` rows can show it.
Position placed(Position cursor, int rows) {
    return Position{std::min(cursor.row, rows), cursor.column};
}

// Appends bytes for one frame, keeping track of the cursor. Every cell left of the cursor that
// it passes over already shows `next`, so moving right may simply write those cells again.
class Writer {
public:
    Writer(const Drawn& next, TerminalCursor cursor) : next_(next), cursor_(cursor) {}

    void moveTo(Position target) {
        if (cursor_.known && cursor_.at == target) return;
        std::string cup = vt::cursorTo(target.row, target.column);
        const std::size_t cupCost = cup.size();
        if (cursor_.known && cursor_.at.row == target.row) {
            const int from = cursor_.at.column;
            const int to = target.column;
            if (to > from && static_cast<std::size_t>(to - from) < cupCost) {   // write over
                for (int column = from; column < to; ++column) drawCell(target.row, column);
                cursor_.at = target;
                return;
            }
            const int backspaces = from - to;
            const int viaReturn = to;   // CR, then write over columns 1 to to-1
            if (to < from && static_cast<std::size_t>(std::min(backspaces, viaReturn)) < cupCost) {
                if (backspaces <= viaReturn) {
                    bytes_.append(static_cast<std::size_t>(backspaces), vt::backspace);
                } else {
                    bytes_ += vt::carriageReturn;
                    for (int column = 1; column < to; ++column) drawCell(target.row, column);
                }
                cursor_.at = target;
                return;
            }
        }
        bytes_ += cup;
        cursor_ = TerminalCursor{true, target};
    }

    // Writes next's cell at `at` from wherever the cursor stands.
    void write(Position at) {
        moveTo(at);
        drawCell(at.row, at.column);
        if (at.column == screenColumns) cursor_.known = false;
        else cursor_.at.column = at.column + 1;
    }

    void eraseLineEnd() { bytes_ += vt::eraseLineEnd; }

    void append(const Writer& other) {
        bytes_ += other.bytes_;
        cursor_ = other.cursor_;
    }

    TerminalCursor cursor() const { return cursor_; }
    const std::string& bytes() const { return bytes_; }

private:
    void drawCell(int row, int column) { bytes_ += at(next_, row, column); }

    const Drawn& next_;
    TerminalCursor cursor_;
    std::string bytes_;
};

// The changed cells of one row, left to right. When the row ends in blanks where the terminal
// still has characters, an EL from the first of them may be cheaper than writing blanks.
Writer drawRow(const Drawn& have, const Drawn& next, int row, TerminalCursor cursor) {
    std::vector<int> changed;
    changed.reserve(screenColumns);
    int lastKept = 0;   // the last column that is not blank in next
    for (int column = 1; column <= screenColumns; ++column) {
        if (at(have, row, column) != at(next, row, column)) changed.push_back(column);
        if (at(next, row, column) != ' ') lastKept = column;
    }
    Writer plain(next, cursor);
    for (int column : changed) plain.write(Position{row, column});
    if (changed.empty() || changed.back() <= lastKept) return plain;

    Writer erasing(next, cursor);
    auto column = changed.begin();
    for (; *column <= lastKept; ++column) erasing.write(Position{row, *column});
    erasing.moveTo(Position{row, *column});
    erasing.eraseLineEnd();
    return erasing.bytes().size() < plain.bytes().size() ? std::move(erasing) : std::move(plain);
}

// The cells, then the cursor's place.
std::string drawCells(const Drawn& have, TerminalCursor cursor, const Drawn& next,
                      Position nextCursor, int rows) {
    Writer out(next, cursor);
    for (int row = 1; row <= rows; ++row) {
        if (rowOf(have, row) != rowOf(next, row)) {
            out.append(drawRow(have, next, row, out.cursor()));
        }
    }
    out.moveTo(placed(nextCursor, rows));
    return out.bytes();
}

// The scroll of rows 1-24 by which most of next's rows are found in place: 0 when none helps.
int likelyScroll(const Drawn& have, const Drawn& next) {
    int best = 0;
    int bestGain = 0;
    for (int by = 1; by < scrollRows; ++by) {
        int gain = 0;
        for (int row = 1; row + by <= scrollRows; ++row) {
            const DrawnRow& wanted = rowOf(next, row);
            if (!blankRow(wanted) && rowOf(have, row) != wanted &&
                rowOf(have, row + by) == wanted) {
                ++gain;
            }
        }
        if (gain > bestGain) {
            best = by;
            bestGain = gain;
        }
    }
    return best;
}

// How many of rows 1-24 differ.
int changedRows(const Drawn& have, const Drawn& next) {
    int count = 0;
    for (int row = 1; row <= scrollRows; ++row) {
        if (rowOf(have, row) != rowOf(next, row)) ++count;
    }
    return count;
}

// Rows 1-24 of `frame` after a scroll by `by` rows; row 25 stays.
Drawn scrolled(const Drawn& frame, int by) {
    Drawn rows = frame;
    std::copy(frame.begin() + by, frame.begin() + scrollRows, rows.begin());
    for (int row = scrollRows - by + 1; row <= scrollRows; ++row) {
        rows[static_cast<std::size_t>(row - 1)].fill(' ');
    }
    return rows;
}

// Rows 1-24 move up `by` rows inside a scroll region, so row 25 stays; the cursor ends unknown.
std::string scrollBytes(int by) {
    return vt::scrollRegion(1, scrollRows) + vt::cursorTo(scrollRows, 1) +
           std::string(static_cast<std::size_t>(by), vt::lineFeed) +
           std::string(vt::resetScrollRegion);
}

// From the terminal as described to `next`: the cheapest of writing the changed cells, erasing
// the display first, or scrolling first; then the cursor shown or hidden.
std::string renderFrom(const Drawn& have, TerminalCursor cursor, std::optional<bool> visible,
                       const ScreenBuffer& next, const Drawn& wanted, int rows) {
    std::string best = drawCells(have, cursor, wanted, next.cursor(), rows);
    if (best.size() > vt::eraseDisplay.size()) {
        bool haveBlank = true;
        for (int row = 1; row <= rows && haveBlank; ++row) haveBlank = blankRow(rowOf(have, row));
        if (!haveBlank) {   // a clear of a busy screen?
            std::string erased = std::string(vt::eraseDisplay) +
                                 drawCells(blankDrawn(), cursor, wanted, next.cursor(), rows);
            if (erased.size() < best.size()) best = std::move(erased);
        }
    }
    // a scroll moves many rows: with fewer than two changed, writing them is as cheap
    if (changedRows(have, wanted) >= 2 && best.size() > scrollBytes(1).size()) {
        if (const int by = likelyScroll(have, wanted); by > 0) {
            std::string viaScroll =
                scrollBytes(by) +
                drawCells(scrolled(have, by), TerminalCursor{}, wanted, next.cursor(), rows);
            if (viaScroll.size() < best.size()) best = std::move(viaScroll);
        }
    }
    std::string out;
    if (!next.cursorVisible() && visible != false) out += vt::hideCursor;   // before it moves about
    out += best;
    if (next.cursorVisible() && visible != true) out += vt::showCursor;     // once it is in place
    return out;
}

}  // namespace

char drawnCharacter(char character) { return drawnTable[static_cast<unsigned char>(character)]; }

std::string renderDiff(const ScreenBuffer& shown, const ScreenBuffer& next, int shownRows) {
    assert(shownRows == scrollRows || shownRows == screenRows);
    return renderFrom(drawn(shown), TerminalCursor{true, placed(shown.cursor(), shownRows)},
                      shown.cursorVisible(), next, drawn(next), shownRows);
}

Renderer::Renderer(int shownRows) : shownRows_(shownRows) {
    assert(shownRows == scrollRows || shownRows == screenRows);
}

void Renderer::setShownRows(int rows) {
    assert(rows == scrollRows || rows == screenRows);
    if (rows != shownRows_) known_ = false;
    shownRows_ = rows;
}

std::string Renderer::render(const ScreenBuffer& next) {
    const Drawn wanted = drawn(next);
    std::string bytes =
        known_ ? renderFrom(shownCells_, TerminalCursor{true, placed(shown_.cursor(), shownRows_)},
                            shown_.cursorVisible(), next, wanted, shownRows_)
               : std::string(vt::eraseDisplay) + renderFrom(blankDrawn(), TerminalCursor{},
                                                            std::nullopt, next, wanted, shownRows_);
    shown_ = next;
    shownCells_ = wanted;
    known_ = true;
    return bytes;
}

}  // namespace rhombic
