// The floor of the terminal bench: the least a raw-mode program can do. It puts its terminal
// in raw mode, says "ready", then sleeps in poll() with no timeout and echoes every byte it
// reads. It ends at the end of its input and gives the terminal its modes back.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

termios saved{};
bool haveSaved = false;

void restore() {
    if (haveSaved) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

bool writeAll(const char* bytes, ssize_t count) {
    while (count > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, static_cast<size_t>(count));
        if (written <= 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

}  // namespace

int main() {
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
        haveSaved = true;
        termios raw = saved;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    }
    constexpr char ready[] = "ready";
    writeAll(ready, sizeof ready - 1);
    char buffer[4096];
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0 || !writeAll(buffer, count)) break;
    }
    restore();
    return EXIT_SUCCESS;
}
