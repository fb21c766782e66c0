// What the model commands need from the host they run on: the platform's process runner,
// and a place for a progress line. The entry point supplies it; the commands never name a
// host themselves.
#pragma once

#include <atomic>
#include <string_view>

#include "engine/process_runner.hpp"

namespace rhombic {

class ModelHost {
public:
    virtual ~ModelHost() = default;
    // The runner that starts the engine's processes, made at the first call (it takes the
    // stop signals while it lives); none where this platform runs no programs. Call it
    // before starting the threads that run engines.
    virtual ProcessRunner* runner() = 0;
    // Shows `line` in place of the progress line before it, where the user watches the run
    // (standard error a terminal), and nowhere else; an empty line clears it.
    virtual void progress(std::string_view line) = 0;
    // The flag that Ctrl-C sets from now on, where the host lets a search stop with the best
    // so far (the runner stops the engines running, the search's folders are left to it);
    // it lives as long as the host. None where there is no runner.
    virtual const std::atomic<bool>* stopRequest() = 0;
};

}  // namespace rhombic
