// What the command-line tests read out of a run: the rows a screen shows, the lines of a
// text, and a text joined from its parts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_buffer.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {

// The non-blank rows of `screen` from `first` to `last`, trimmed.
inline std::vector<std::string> shownRows(const ScreenBuffer& screen, int first, int last) {
    std::vector<std::string> rows;
    for (int n = first; n <= last; ++n) {
        std::string row = trimmedRow(screen, n);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// The parts one after another, by appending (GCC 12 at -O3 warns of "literal" + temporary).
inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// `arguments` with `more` after them.
inline std::vector<std::string> with(std::vector<std::string> arguments,
                                     std::initializer_list<std::string> more) {
    arguments.insert(arguments.end(), more);
    return arguments;
}

}  // namespace rhombic
