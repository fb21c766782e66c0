// Whether a process still runs, as the tests that stop engines ask it (Linux's /proc).
#pragma once

#include <fstream>
#include <string>

namespace rhombic {

// Whether the process `pid` runs: it exists and is no zombie waiting to be reaped.
inline bool processRuns(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "Z") != 0;
}

}  // namespace rhombic
