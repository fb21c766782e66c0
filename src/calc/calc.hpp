// The command-line tool as a function: from the arguments to what it writes and its status.
#pragma once

#include <string>

#include "calc/model_host.hpp"
#include <vector>

namespace rhombic {

// A file the run asked for (--deck, --plan, --plot), for the caller to write.
struct OutputFile {
    std::string path;
    std::string text;
};

struct CalcRun {
    int status = 0;     // 0 done, 1 an arithmetic failure or an invalid model, 2 a usage
                        // error, 3 no engine, 4 the engine failed, 130 stopped by Ctrl-C
    std::string out;    // standard output: empty unless the status is 0 or 130, or 1 for a
                        // band view with some frequencies invalid or an optimized design
                        // whose full model is invalid at a frequency
    std::string err;    // standard error: one line (a warning beside a result), or nothing
    std::string outputPath;   // where `out` goes: a file (--output), or "" for standard output
    std::vector<OutputFile> files = {};
};

// `arguments` as main receives them, the program's name first. Uses the bound failure
// reporter: one call at a time, with no Console alive. The model commands run
// on `host`'s engine; without a host they find none.
CalcRun runCalc(const std::vector<std::string>& arguments, ModelHost* host = nullptr);

}  // namespace rhombic
