// The notice a host shows instead of the screen while its window is too small. Text only.
#include "hosts/window_notice.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace rhombic {

// Wraps the message greedily, adding words to a line until the next would overflow, then drops the
// last lines that don't fit, so the measured size stays longest.
std::vector<std::string> windowNoticeLines(int columns, int rows) {
    const std::string text = "The window is " + std::to_string(columns) + " x " +
                             std::to_string(rows) +
                             ". Please make it at least 80 columns wide and 24 rows high.";
    // At least 1: a negative count would turn into a huge width in the cast.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view word =
            std::string_view(text).substr(start, std::min(end - start, width));
        // The 1 is the joining space: at width 40, 37 + 1 + 2 still fits.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // Counts from the uncut word's end, so a cut word's tail is dropped, not wrapped.
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > static_cast<std::size_t>(std::max(rows, 0))) {
        lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
    }
    return lines;
}

}  // namespace rhombic
