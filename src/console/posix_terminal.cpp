// Placeholder host: raw mode and a full redraw per frame.
#include "console/posix_terminal.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rhombic {
namespace {
// Puts the terminal into raw mode, paints whole frames with escape sequences and reads keys a byte
// at a time. The constructor keeps the earlier settings in saved and sets haveSaved once they are
// read; the destructor and endProcess restore them under that flag. Both variables are shared
// across the file, not held per object.
termios saved{};
bool haveSaved = false;
void writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop continues from done.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace

PosixTerminal::PosixTerminal() {
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
        haveSaved = true;
        termios raw = saved;
        ::cfmakeraw(&raw);
        // cfmakeraw turns output processing off; this turns it back on.
        raw.c_oflag |= OPOST;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    }
}

PosixTerminal::~PosixTerminal() {
    if (haveSaved) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

void PosixTerminal::present(const ScreenBuffer& frame) {
    std::string out = "\x1b[?25l\x1b[0m";
    for (int row = 1; row <= screenRows; ++row) {
        out += "\x1b[" + std::to_string(row) + ";1H" + frame.rowText(row).substr(0, 79);
    }
    out += "\x1b[" + std::to_string(frame.cursor().row) + ";" +
           std::to_string(frame.cursor().column) + "H";
    if (frame.cursorVisible()) out += "\x1b[?25h";
    writeAll(out);
}

std::optional<KeyPress> PosixTerminal::takeKey() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return std::nullopt;
    unsigned char byte = 0;
    // End of input or a failed read ends the process with status 0.
    if (::read(STDIN_FILENO, &byte, 1) != 1) endProcess(0);
    if (byte == 127) byte = 8;
    if (byte == 10) byte = 13;
    return KeyPress{byte, 0};
}

// Blocks until input is ready but consumes nothing, leaving the byte for takeKey.
void PosixTerminal::idle() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    ::poll(&fd, 1, -1);
}

void PosixTerminal::endProcess(int status) {
    writeAll("\x1b[?25h");
    // std::exit does not destroy automatic objects, so the settings are restored here too.
    if (haveSaved) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::exit(status);
}

}  // namespace rhombic
