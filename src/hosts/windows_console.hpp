// The Windows console host: the classic console API out, console input records in. With
// windows_console.cpp, the only place that includes windows.h.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"
#include "screen/terminal.hpp"
#include "vt/key_decoder.hpp"
#include "vt/renderer.hpp"

namespace rhombic {

// Shows the 80x25 frame in the top-left corner of the console window (24 rows when the window
// has no 25th) and takes keys from the console's input records; Ctrl-C is the key 3. While it
// exists the console's input is raw (no line editing, echo or Ctrl-C processing); every way out
// gives back the input mode, the cursor's look and the control handler: endProcess, the
// destructor, and closing the window, logoff, shutdown and Ctrl-Break (which end the process
// with STATUS_CONTROL_C_EXIT). A window under 80x24 shows a notice until it grows.
// Input that is not a console is decoded as bytes, as on a Linux terminal; output that is not
// a console gets the VT sequences a Linux terminal would.
class WindowsConsole : public Terminal {
public:
    // The console of the standard input and output handles.
    // Precondition: no other WindowsConsole exists (it owns the process's control handler).
    WindowsConsole();
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    // Writes the changed part of each changed row; first checks the window, and draws afresh
    // (or shows the notice) when it has changed.
    void present(const ScreenBuffer& frame) override;
    // Takes the input records waiting and the Ctrl-C presses the control handler saw.
    std::optional<KeyPress> takeKey() override;
    // Sleeps on the input handle until input or a Ctrl-C arrives; with half an escape sequence
    // of redirected input, for at most a moment. At the end of redirected input, once no key is
    // left, ends the process with status 0.
    void idle() override;
    // Leaves the screen as it stands (the cursor on a fresh line), gives back the console's
    // modes and cursor and exits with `status`. When no other process shares the console (it
    // was opened for this program alone and closes with it) and the screen holds something to
    // read, first says "Press a key to close this window" on that line and waits for a key.
    [[noreturn]] void endProcess(int status) override;

private:
    bool measureWindow();
    void show();
    void drawCells();
    void drawNotice();
    void placeCursor(Position at, bool visible);
    void readRecords();
    void readBytes(bool mayWait);
    void waitForAnyKey();

    bool consoleInput_ = false;    // the input is a console: records, not bytes
    bool consoleOutput_ = false;   // the output is a console: cells, not VT sequences
    std::deque<KeyPress> keys_;
    KeyDecoder decoder_;           // redirected input
    bool inputEnded_ = false;
    Renderer renderer_;            // output that is not a console
    ScreenBuffer frame_;
    ScreenBuffer shown_;           // what the console window shows, when shownKnown_
    bool shownKnown_ = false;
    bool noticeShown_ = false;
    bool windowTooSmall_ = false;
    int windowTop_ = 0;            // the window's place in the console's buffer, 0-based
    int windowLeft_ = 0;
    int windowRows_ = screenRows;
    int windowColumns_ = screenColumns;
    int shownRows_ = screenRows;   // 24 or 25
    std::uint16_t plainAttributes_ = textAttribute;   // the console's colours as found
};

}  // namespace rhombic
