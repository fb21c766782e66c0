// The one Engine that runs nec2c (or a stand-in) as a program, on whichever platform's
// ProcessRunner: the deck written to a scratch folder of its own, the program started there
// with relative file names ("-i model.nec -o model.out", so that any temporary folder will
// do), its output read back up to a limit, and a line for each way a run goes wrong.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/process_runner.hpp"

namespace rhombic {

// The generous default of --engine-timeout: a deck of segmentLimit segments takes nec2c
// about 16 minutes on a fast machine (bench/README.md), a slow one
// several times that.
inline constexpr std::chrono::seconds defaultEngineTimeout{7200};
// The most output the program reads of one run (a deck of segmentLimit segments writes
// under 10 MB). The engine is stopped when it writes more.
inline constexpr std::uint64_t outputLimitBytes = 64 * 1024 * 1024;

struct NecEngineLimits {
    std::chrono::milliseconds deadline = defaultEngineTimeout;
    std::uint64_t outputLimit = outputLimitBytes;
};

class NecEngine final : public Engine {
public:
    NecEngine(ProcessRunner& runner, std::filesystem::path program, NecEngineLimits limits = {});
    EngineResult run(std::string_view deck) override;

private:
    ProcessRunner& runner_;
    std::filesystem::path program_;
    NecEngineLimits limits_;
};

// The end of a failing engine's log, as part of a one-line message: its last lines (at
// most 4), blanks and line breaks at the ends dropped, each line break within as "; ",
// control characters as blanks, and no more than 200 characters (cut with "..." in front
// of the end kept): "bad card\nat 3\n" -> "bad card; at 3".
std::string logLine(std::string_view log);

// "1 h", "90 s", "1.5 s": a deadline as the messages give it.
std::string durationText(std::chrono::milliseconds duration);

}  // namespace rhombic
