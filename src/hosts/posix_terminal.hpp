// The real host: termios raw mode in, VT/ANSI sequences out. The only POSIX includes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"
#include "screen/terminal.hpp"
#include "vt/vt_host_core.hpp"

namespace rhombic {

// Shows the 80x25 frame in the top-left corner of the window (24 rows when the window has no
// 25th) and takes keys from the keyboard. While it exists the terminal is in raw mode with
// autowrap off; every way out gives back what it changed: endProcess, the destructor, and
// SIGTERM, SIGHUP, SIGINT, SIGQUIT (after which the process ends as that signal does), and a
// stop, undone again on SIGCONT. A window under 80x24 shows a notice until it grows.
class PosixTerminal : public Terminal {
public:
    // The terminal on standard input and output.
    PosixTerminal();
    // Keys from `inputFd` (raw mode only when it is a terminal), the screen on `outputFd`.
    // Precondition: no other PosixTerminal exists (it owns the process's signal handlers).
    PosixTerminal(int inputFd, int outputFd);
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    // In one write loop. A lost terminal ends the process (status 0).
    void present(const ScreenBuffer& frame) override;
    std::optional<KeyPress> takeKey() override;
    // Until input, a resize or a resume arrives, or the Esc timeout. At the end of the input,
    // once no key is left, ends the process with status 0: the frame presented before this
    // wait stays on the screen.
    void idle() override;
    // Leaves the screen as it stands (the cursor on a fresh line), gives back the terminal's
    // modes and the visible cursor, and exits with `status`.
    [[noreturn]] void endProcess(int status) override;

private:
    bool serviceSignals();
    void enterRawMode();
    void measureWindow();
    void show();
    void send(const std::string& bytes);
    std::size_t readInput(std::span<unsigned char> buffer);
    std::string notice() const;

    int input_;
    int output_;
    VtHostCore core_;
    ScreenBuffer frame_;
    bool modesKnown_ = false;      // the input is a terminal, its modes found at start
    bool presented_ = false;       // frame_ holds what the program last drew
    bool windowTooSmall_ = false;
    bool noticeShown_ = false;
    bool inputEnded_ = false;
    bool ending_ = false;
    int windowRows_ = screenRows;
    int windowColumns_ = screenColumns;
};

}  // namespace rhombic
