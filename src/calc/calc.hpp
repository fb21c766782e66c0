// The command-line tool as a function: from the arguments to what it writes and its status.
#pragma once

#include <string>
#include <vector>

namespace rhombic {

struct CalcRun {
    int status = 0;     // 0 done, 1 an arithmetic failure, 2 a usage error
    std::string out;    // standard output: empty unless the status is 0
    std::string err;    // standard error: one line (a warning beside a result), or nothing
    std::string outputPath;   // where `out` goes: a file (--output), or "" for standard output
};

// `arguments` as main receives them, the program's name first. Uses getopt_long and the
// bound failure reporter: one call at a time, with no Console alive.
CalcRun runCalc(const std::vector<std::string>& arguments);

}  // namespace rhombic
