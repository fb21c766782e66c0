// A run of a built executable with its own arguments and environment: status and both streams.
#pragma once

#include <string>
#include <vector>

namespace rhombic {

struct ToolRun {
    int status = -1;   // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` (a path, or a name looked up on PATH) with `arguments` (argv[1] on) and
// the environment `environment` ("NAME=value" each; empty: the test's own), waits for it
// and gives what it wrote. Throws std::runtime_error when it cannot be started.
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {});

// The path of the built rhombic-calc.
const std::string& calcPath();

}  // namespace rhombic
