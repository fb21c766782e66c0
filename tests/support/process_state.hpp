// Whether a process still runs, as the tests that stop engines ask it (Linux's /proc).
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace rhombic {

// Whether the process `pid` runs: it exists and is no zombie waiting to be reaped.
inline bool processRuns(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "Z") != 0;
}

// Until the process `pid` is gone, for ten seconds at most (a killed process is reaped by its
// parent or by init soon after, later on a loaded machine): whether it went.
inline bool processEnds(const std::string& pid) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (processRuns(pid) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    return !processRuns(pid);
}

}  // namespace rhombic
