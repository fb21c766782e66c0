// A tiny VT terminal for tests: applies our output bytes to a grid of cells. No I/O.
#include "support/vt_replay.hpp"

#include <algorithm>
#include <cassert>

#include "terminal/renderer.hpp"

namespace rhombic {
namespace {

std::string describe(Position at) {
    return "(" + std::to_string(at.row) + ", " + std::to_string(at.column) + ")";
}

}   // namespace

VtReplay::VtReplay(Window window)
    : window_(window),
      cells_(static_cast<std::size_t>(window.rows),
             std::string(static_cast<std::size_t>(window.columns), ' ')),
      bottom_(window.rows) {
    // a window the frame's first 24 rows fit in
    assert(window.rows >= scrollRows && window.columns >= screenColumns);
}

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

char& VtReplay::cell(int row, int column) {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

char VtReplay::at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void VtReplay::put(char character) {
    if (wrapPending_) {   // the character after one in the last column goes to the next row
        wrapPending_ = false;
        cursor_.column = 1;
        lineFeed();
    }
    if (cursor_.row > screenRows || cursor_.column > screenColumns) {
        fault("character '" + std::string(1, character) + "' outside the 80x25 frame at " +
              describe(cursor_));
    }
    cell(cursor_.row, cursor_.column) = character;
    if (cursor_.column < window_.columns)
        ++cursor_.column;
    else if (window_.autowrap)
        wrapPending_ = true;
}

void VtReplay::lineFeed() {
    if (cursor_.row == bottom_)
        scrollRegionUp();
    else if (cursor_.row < window_.rows)
        ++cursor_.row;
}

void VtReplay::scrollRegionUp() {
    const auto first = cells_.begin() + (top_ - 1);
    const auto last = cells_.begin() + bottom_;
    std::rotate(first, first + 1, last);
    cells_[static_cast<std::size_t>(bottom_ - 1)].assign(static_cast<std::size_t>(window_.columns),
                                                         ' ');
}

void VtReplay::apply(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte >= ' ' && byte <= '~') {
            put(byte);
        } else if (byte == '\r') {
            cursor_.column = 1;
            wrapPending_ = false;
        } else if (byte == '\n') {   // the column stays: no newline translation is assumed
            lineFeed();
            wrapPending_ = false;
        } else if (byte == '\b') {
            if (cursor_.column > 1) --cursor_.column;
            wrapPending_ = false;
        } else if (byte == '\x1b' && i + 1 < bytes.size() &&
                   (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
            if (bytes[++i] == '7')
                saved_ = cursor_;
            else
                cursor_ = saved_;
            wrapPending_ = false;
        } else if (byte == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            const bool privateMarker = i < bytes.size() && bytes[i] == '?';
            if (privateMarker) ++i;
            std::vector<int> parameters;
            bool inNumber = false;
            for (; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';');
                 ++i) {
                if (bytes[i] == ';') {
                    if (!inNumber) parameters.push_back(0);
                    inNumber = false;
                } else {
                    if (!inNumber) parameters.push_back(0);
                    inNumber = true;
                    parameters.back() = parameters.back() * 10 + (bytes[i] - '0');
                }
            }
            if (i == bytes.size()) {
                fault("sequence cut short");
                return;
            }
            control(bytes[i], parameters, privateMarker);
        } else {
            fault("unexpected byte " + std::to_string(static_cast<unsigned char>(byte)));
        }
    }
}

void VtReplay::control(char final, const std::vector<int>& parameters, bool privateMarker) {
    const auto parameter = [&](std::size_t index) {
        return index < parameters.size() ? parameters[index] : 0;
    };
    if (privateMarker) {
        const bool set = final == 'h';
        if ((final != 'h' && final != 'l') || parameters.size() != 1) {
            fault(std::string("unknown private sequence ending in ") + final);
        } else if (parameter(0) == 25) {
            cursorVisible_ = set;
        } else if (parameter(0) == 7) {
            window_.autowrap = set;
            if (!set) wrapPending_ = false;
        } else {
            fault("unknown mode " + std::to_string(parameter(0)));
        }
        return;
    }
    wrapPending_ = false;
    switch (final) {
        case 'H': {   // CUP
            const Position to{std::max(parameter(0), 1), std::max(parameter(1), 1)};
            if (to.row > window_.rows || to.column > window_.columns)
                fault("cursor moved off to " + describe(to));
            cursor_ =
                Position{std::min(to.row, window_.rows), std::min(to.column, window_.columns)};
            break;
        }
        case 'K': {   // EL
            const int mode = parameter(0);
            const int from = mode == 0 ? cursor_.column : 1;
            const int to = mode == 1 ? cursor_.column : window_.columns;
            for (int column = from; column <= to; ++column) cell(cursor_.row, column) = ' ';
            break;
        }
        case 'J': {   // ED
            const int mode = parameter(0);
            for (int row = 1; row <= window_.rows; ++row) {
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
            const int top = parameter(0) == 0 ? 1 : parameter(0);
            const int bottom = parameter(1) == 0 ? window_.rows : parameter(1);
            if (top >= bottom || bottom > window_.rows)
                fault("bad scroll region");
            else {
                top_ = top;
                bottom_ = bottom;
            }
            cursor_ = Position{};
            break;
        }
        case 'm':
            if (parameter(0) != 0 || parameters.size() > 1)
                fault("colour or attribute other than SGR 0");
            break;
        default:
            fault(std::string("unknown sequence ending in ") + final);
    }
}

std::string VtReplay::differenceFrom(const ScreenBuffer& frame) const {
    if (!faults_.empty()) return "fault: " + faults_.front();
    const int rows = std::min(window_.rows, screenRows);
    for (int row = 1; row <= window_.rows; ++row) {
        for (int column = 1; column <= window_.columns; ++column) {
            const bool inFrame = row <= rows && column <= screenColumns;
            const char wanted = inFrame ? drawnCharacter(frame.cell(row, column).character) : ' ';
            if (at(row, column) != wanted) {
                return "cell " + describe(Position{row, column}) + " shows '" +
                       std::string(1, at(row, column)) + "', not '" + std::string(1, wanted) + "'";
            }
        }
    }
    const Position wantedCursor{std::min(frame.cursor().row, rows), frame.cursor().column};
    if (cursor_ != wantedCursor)
        return "cursor at " + describe(cursor_) + ", not " + describe(wantedCursor);
    if (cursorVisible_ != frame.cursorVisible())
        return cursorVisible_ ? "cursor visible" : "cursor hidden";
    return {};
}

}   // namespace rhombic
