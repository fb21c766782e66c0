// A progress line on standard error, rewritten in place, shown only where standard error is
// a terminal: a log or a pipe gets none of it. POSIX in progress_line.cpp, the Windows
// console in windows_progress_line.cpp.
#pragma once

#include <string_view>

namespace rhombic {

class ProgressLine {
public:
    ProgressLine();
    // Replaces the line shown before (if any) by `line`; an empty line clears it.
    void show(std::string_view line);

private:
    bool shown_;   // standard error is a terminal
};

}  // namespace rhombic
