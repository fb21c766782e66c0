// The progress line: a carriage return, the text, and erase to the end of the line.
#include "hosts/progress_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "vt/vt.hpp"

namespace rhombic {

ProgressLine::ProgressLine() : shown_(isatty(STDERR_FILENO) == 1) {}

void ProgressLine::show(std::string_view line) {
    if (!shown_) return;
    std::string bytes = "\r";
    bytes += line;
    bytes += vt::eraseLineEnd;
    std::size_t written = 0;
    while (written < bytes.size()) {   // a short write or a signal: on with the rest
        const ssize_t n = write(STDERR_FILENO, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace rhombic
