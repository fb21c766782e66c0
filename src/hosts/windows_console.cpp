// The Windows console host: the classic console API out, console input records in. With
// windows_console.hpp, the only place that includes windows.h.
//
// One file past 400 lines: windows.h stays here, and the output, the input records and the
// console modes' undo share the console's handles.
#include "hosts/windows_console.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/console_key_map.hpp"
#include "hosts/window_notice.hpp"
#include "vt/vt.hpp"

namespace rhombic {
namespace {

constexpr int leastRows = scrollRows;   // 24: row 25 is blank on every screen the program draws
constexpr DWORD readChunk = 4096;
constexpr int largestWriteCells = 8000;   // 32 KB of CHAR_INFO
// Closing the window, logoff, shutdown and Ctrl-Break end the process as the system's own
// handler would have ended it.
constexpr UINT controlExitStatus = 0xC000013AU;   // STATUS_CONTROL_C_EXIT
// Below a last screen that holds something to read, in a console that closes with the program.
constexpr std::wstring_view pressKeyLine = L"Press a key to close this window";

// What the run has changed on the console, each change with its undo; shared with the control
// handler, which runs on a thread of its own and takes `lock` first.
struct Changes {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    DWORD inputModeFound = 0;
    bool inputMode = false;          // inputModeFound must be put back
    CONSOLE_CURSOR_INFO cursorFound{};
    bool cursorLook = false;         // cursorFound must be put back
    bool vtDisplay = false;          // output not a console: autowrap and the cursor back on
    bool cursorMidLine = false;      // then a new line, so the shell starts a fresh one
    bool handler = false;            // onControl is installed
    bool ctrlCIsKey = false;         // console input: Ctrl-C is the key 3, not the end
    HANDLE wake = nullptr;           // set by onControl for each Ctrl-C
    std::atomic<int> ctrlCPresses{0};
    CRITICAL_SECTION lock{};         // the console's output and the undo, one thread at a time
    bool active = false;             // a WindowsConsole exists
};
Changes changes;

// Holds changes.lock for a scope.
class Locked {
public:
    Locked() { EnterCriticalSection(&changes.lock); }
    ~Locked() { LeaveCriticalSection(&changes.lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

void writeBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(changes.output, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) || written == 0) {
            return;   // the output is gone: nothing more to show
        }
        bytes.remove_prefix(written);
    }
}

// Undoes every change still recorded, once. Called with changes.lock held.
void undoChanges() {
    if (changes.vtDisplay) {
        // as the POSIX host ends: plain attributes, the whole screen scrolling again (with the
        // cursor kept, since DECSTBM sends it home), autowrap on, cursor visible
        changes.vtDisplay = false;
        std::string undo;
        for (std::string_view part : {vt::plainAttributes, vt::saveCursor, vt::resetScrollRegion,
                                      vt::restoreCursor, vt::autowrapOn, vt::showCursor}) {
            undo += part;
        }
        if (changes.cursorMidLine) undo += vt::newLine;
        writeBytes(undo);
    } else if (changes.cursorMidLine) {
        DWORD written = 0;
        WriteConsoleW(changes.output, L"\r\n", 2, &written, nullptr);
    }
    changes.cursorMidLine = false;
    if (changes.cursorLook) {
        changes.cursorLook = false;
        SetConsoleCursorInfo(changes.output, &changes.cursorFound);
    }
    if (changes.inputMode) {
        changes.inputMode = false;
        SetConsoleMode(changes.input, changes.inputModeFound);
    }
}

// Ctrl-C on console input is a key; anything else (Ctrl-C on redirected input, Ctrl-Break,
// the window closed, logoff, shutdown) gives the console back and ends the process.
BOOL WINAPI onControl(DWORD event) {
    if (event == CTRL_C_EVENT && changes.ctrlCIsKey) {
        ++changes.ctrlCPresses;
        SetEvent(changes.wake);
        return TRUE;
    }
    EnterCriticalSection(&changes.lock);   // held until the end: nothing draws after the undo
    undoChanges();
    ExitProcess(controlExitStatus);
}

// Whether any cell of `frame` shows a character: a screen with something to read.
bool holdsText(const ScreenBuffer& frame) {
    for (int row = 1; row <= screenRows; ++row) {
        if (frame.rowText(row).find_first_not_of(' ') != std::string::npos) return true;
    }
    return false;
}

COORD coord(int column, int row) { return COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)}; }

// A block of cells for WriteConsoleOutputW: `columns` x `rows`, blank in `attributes`.
struct CellBlock {
    int columns;
    int rows;
    std::vector<CHAR_INFO> cells;
    CellBlock(int blockColumns, int blockRows, WORD attributes)
        : columns(blockColumns), rows(blockRows),
          cells(static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows)) {
        for (CHAR_INFO& cell : cells) {
            cell.Char.UnicodeChar = L' ';
            cell.Attributes = attributes;
        }
    }
    CHAR_INFO& at(int row, int column) {   // 0-based
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
    // Writes the block with its top-left corner on the buffer's (row, column), 0-based, in
    // bands of rows small enough for every console (older ones refuse a write over 64 KiB).
    void write(int row, int column) const {
        const int bandRows = std::max(1, largestWriteCells / columns);
        for (int top = 0; top < rows; top += bandRows) {
            const int bottom = std::min(rows, top + bandRows) - 1;
            SMALL_RECT region{static_cast<SHORT>(column), static_cast<SHORT>(row + top),
                              static_cast<SHORT>(column + columns - 1),
                              static_cast<SHORT>(row + bottom)};
            WriteConsoleOutputW(changes.output, cells.data(), coord(columns, rows),
                                coord(0, top), &region);
        }
    }
};

}  // namespace

WindowsConsole::WindowsConsole() {
    // one host at a time: the control handler is the process's
    assert(!changes.active);
    changes.active = true;
    InitializeCriticalSection(&changes.lock);
    changes.input = GetStdHandle(STD_INPUT_HANDLE);
    changes.output = GetStdHandle(STD_OUTPUT_HANDLE);
    changes.ctrlCPresses = 0;
    changes.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);

    DWORD mode = 0;
    consoleInput_ = GetConsoleMode(changes.input, &mode) != 0;
    if (consoleInput_) {
        changes.inputModeFound = mode;
        // Keys as typed: no line editing, echo or Ctrl-C processing, no mouse, and no VT input
        // (it loses the arrows and Esc); size changes as events. Quick Edit and the other
        // extended flags go back as they came.
        const DWORD raw = (mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                      ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                                      ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                          ENABLE_WINDOW_INPUT;
        if (SetConsoleMode(changes.input, raw)) changes.inputMode = true;
    }
    changes.ctrlCIsKey = consoleInput_;

    CONSOLE_SCREEN_BUFFER_INFO info{};
    consoleOutput_ = GetConsoleScreenBufferInfo(changes.output, &info) != 0;
    if (consoleOutput_) {
        plainAttributes_ = info.wAttributes;
        changes.cursorLook = GetConsoleCursorInfo(changes.output, &changes.cursorFound) != 0;
    }
    changes.handler = SetConsoleCtrlHandler(onControl, TRUE) != 0;
    measureWindow();
}

WindowsConsole::~WindowsConsole() {
    {
        Locked locked;
        undoChanges();
    }
    if (changes.handler) SetConsoleCtrlHandler(onControl, FALSE);
    changes.handler = false;
    CloseHandle(changes.wake);
    changes.wake = nullptr;
    DeleteCriticalSection(&changes.lock);
    changes.active = false;
}

bool WindowsConsole::measureWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!consoleOutput_ || !GetConsoleScreenBufferInfo(changes.output, &info)) return false;
    // The window, not the buffer: the classic console keeps thousands of lines behind it.
    const SMALL_RECT window = info.srWindow;
    const int rows = window.Bottom - window.Top + 1;
    const int columns = window.Right - window.Left + 1;
    const bool changed = window.Top != windowTop_ || window.Left != windowLeft_ ||
                         rows != windowRows_ || columns != windowColumns_;
    windowTop_ = window.Top;
    windowLeft_ = window.Left;
    windowRows_ = rows;
    windowColumns_ = columns;
    windowTooSmall_ = rows < leastRows || columns < screenColumns;
    if (!windowTooSmall_) shownRows_ = rows >= screenRows ? screenRows : scrollRows;
    return changed;
}

void WindowsConsole::show() {
    if (!consoleOutput_) {   // a pipe or a terminal emulator's: the bytes a Linux terminal gets
        std::string bytes;
        if (!changes.vtDisplay) {
            changes.vtDisplay = true;
            bytes += vt::plainAttributes;
            bytes += vt::autowrapOff;
        }
        bytes += renderer_.render(frame_);
        writeBytes(bytes);
        changes.cursorMidLine = frame_.cursor().column != 1;
        return;
    }
    if (measureWindow()) {   // moved or resized since the last frame: draw it all afresh
        shownKnown_ = false;
        noticeShown_ = false;
    }
    if (windowTooSmall_) {
        if (!noticeShown_) drawNotice();
        noticeShown_ = true;
        shownKnown_ = false;
        changes.cursorMidLine = false;
        return;
    }
    drawCells();
    changes.cursorMidLine = frame_.cursor().column != 1;
}

void WindowsConsole::drawCells() {
    const auto drawn = [this](const Cell& cell) {
        CHAR_INFO info{};
        info.Char.UnicodeChar = static_cast<WCHAR>(drawnCharacter(cell.character));
        info.Attributes = cell.attribute == textAttribute ? plainAttributes_ : cell.attribute;
        return info;
    };
    if (!shownKnown_) {
        // the whole window in one write: the frame in its top-left corner, blanks around it
        CellBlock window(windowColumns_, windowRows_, plainAttributes_);
        for (int row = 1; row <= shownRows_; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                window.at(row - 1, column - 1) = drawn(frame_.cell(row, column));
            }
        }
        window.write(windowTop_, windowLeft_);
    } else {
        // each changed row from its first to its last changed cell: an echo is one cell
        for (int row = 1; row <= shownRows_; ++row) {
            int first = 1;
            while (first <= screenColumns && frame_.cell(row, first) == shown_.cell(row, first)) {
                ++first;
            }
            if (first > screenColumns) continue;
            int last = screenColumns;
            while (frame_.cell(row, last) == shown_.cell(row, last)) --last;
            CellBlock span(last - first + 1, 1, plainAttributes_);
            for (int column = first; column <= last; ++column) {
                span.at(0, column - first) = drawn(frame_.cell(row, column));
            }
            span.write(windowTop_ + row - 1, windowLeft_ + first - 1);
        }
    }
    shown_ = frame_;
    shownKnown_ = true;
    // with 24 rows shown, the cursor of row 25 stands on row 24
    const Position cursor = frame_.cursor();
    placeCursor(Position{std::min(cursor.row, shownRows_), cursor.column},
                frame_.cursorVisible());
}

void WindowsConsole::drawNotice() {
    CellBlock window(windowColumns_, windowRows_, plainAttributes_);
    int row = 0;
    for (const std::string& line : windowNoticeLines(windowColumns_, windowRows_)) {
        for (std::size_t at = 0; at < line.size(); ++at) {
            window.at(row, static_cast<int>(at)).Char.UnicodeChar = static_cast<WCHAR>(line[at]);
        }
        ++row;
    }
    window.write(windowTop_, windowLeft_);
    placeCursor(Position{1, 1}, false);
}

void WindowsConsole::placeCursor(Position at, bool visible) {
    SetConsoleCursorPosition(changes.output,
                             coord(windowLeft_ + at.column - 1, windowTop_ + at.row - 1));
    CONSOLE_CURSOR_INFO look = changes.cursorFound;
    if (look.dwSize == 0) look.dwSize = 25;   // none found: the console's usual underline
    look.bVisible = visible ? TRUE : FALSE;
    SetConsoleCursorInfo(changes.output, &look);
}

void WindowsConsole::present(const ScreenBuffer& frame) {
    Locked locked;
    frame_ = frame;
    show();
}

void WindowsConsole::readRecords() {
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(changes.input, &waiting) && waiting > 0) {
        std::array<INPUT_RECORD, 128> records{};
        DWORD count = 0;
        if (!ReadConsoleInputW(changes.input, records.data(), static_cast<DWORD>(records.size()),
                               &count) || count == 0) {
            break;
        }
        // A size change needs nothing here: it woke idle(), and the window is measured again
        // before the next frame is drawn.
        for (DWORD i = 0; i < count; ++i) {
            if (records[i].EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
            const ConsoleKeyRecord record{key.bKeyDown != 0, key.wRepeatCount,
                                          key.wVirtualKeyCode,
                                          static_cast<char16_t>(key.uChar.UnicodeChar),
                                          key.dwControlKeyState};
            for (KeyPress press : keysOf(record)) keys_.push_back(press);
        }
    }
    for (int presses = changes.ctrlCPresses.exchange(0); presses > 0; --presses) {
        keys_.push_back(KeyPress{charcode::ctrlC, 0});
    }
}

void WindowsConsole::readBytes(bool mayWait) {
    if (GetFileType(changes.input) == FILE_TYPE_PIPE) {
        // a pipe cannot be waited on: look before reading, so that only idle() blocks
        DWORD available = 0;
        bool open = PeekNamedPipe(changes.input, nullptr, 0, nullptr, &available, nullptr) != 0;
        if (open && available == 0 && mayWait && decoder_.waitingForQuiet()) {
            Sleep(escapeQuietMs);   // the rest of a sequence, or a lone Esc?
            open = PeekNamedPipe(changes.input, nullptr, 0, nullptr, &available, nullptr) != 0;
            if (open && available == 0) {
                decoder_.inputQuiet();
                mayWait = false;
            }
        }
        if (open && available == 0 && !mayWait) {
            while (std::optional<KeyPress> key = decoder_.next()) keys_.push_back(*key);
            return;
        }
    }
    std::array<unsigned char, readChunk> bytes{};
    DWORD count = 0;
    if (ReadFile(changes.input, bytes.data(), readChunk, &count, nullptr) && count > 0) {
        for (DWORD i = 0; i < count; ++i) decoder_.feed(bytes[i]);
    } else {
        inputEnded_ = true;   // the end of the input, or the writer has gone
        decoder_.inputQuiet();
    }
    while (std::optional<KeyPress> key = decoder_.next()) keys_.push_back(*key);
}

std::optional<KeyPress> WindowsConsole::takeKey() {
    if (keys_.empty()) {
        if (consoleInput_) {
            readRecords();
        } else if (!inputEnded_) {
            readBytes(false);
        }
    }
    if (keys_.empty()) return std::nullopt;
    const KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
}

void WindowsConsole::idle() {
    if (!consoleInput_) {
        if (inputEnded_) endProcess(0);
        readBytes(true);
        return;
    }
    // Nothing to wait for but the user: no timeout, so no wake-ups while idle.
    const std::array<HANDLE, 2> events{changes.input, changes.wake};
    if (WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE,
                               INFINITE) == WAIT_FAILED) {
        endProcess(0);   // the console is gone
    }
}

void WindowsConsole::waitForAnyKey() {
    // keys typed ahead of the end do not count, decoded or still in the console's buffer
    keys_.clear();
    FlushConsoleInputBuffer(changes.input);
    while (keys_.empty()) {
        const std::array<HANDLE, 2> events{changes.input, changes.wake};
        if (WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE,
                                   INFINITE) == WAIT_FAILED) {
            return;
        }
        readRecords();
    }
}

void WindowsConsole::endProcess(int status) {
    // Opened for this program alone (a double-click), the console closes when it ends. Where
    // the last screen holds something to read (a failure report), a line asks for a key
    // first; a cleared screen closes at once.
    std::array<DWORD, 2> processes{};
    const bool alone = consoleInput_ && GetConsoleProcessList(
        processes.data(), static_cast<DWORD>(processes.size())) == 1;
    const bool toRead = alone && consoleOutput_ && !noticeShown_ && holdsText(frame_);
    {
        Locked locked;
        if (noticeShown_) {
            CellBlock(windowColumns_, windowRows_, plainAttributes_).write(windowTop_, windowLeft_);
            placeCursor(Position{1, 1}, true);
        }
        undoChanges();   // the cursor on a fresh line below the screen, shown as it was found
        if (toRead) {
            DWORD written = 0;
            WriteConsoleW(changes.output, pressKeyLine.data(),
                          static_cast<DWORD>(pressKeyLine.size()), &written, nullptr);
        }
    }
    if (toRead) waitForAnyKey();
    if (changes.handler) SetConsoleCtrlHandler(onControl, FALSE);
    changes.handler = false;
    std::exit(status);
}

}  // namespace rhombic
