// The ProcessRunner of POSIX systems: each program in its own process group, started by
// posix_spawn, waited for with its deadline, the whole group killed when it has to stop.
// While a runner lives it owns SIGINT, SIGTERM, SIGHUP and SIGQUIT: any of them stops the
// programs, removes every scratch folder the runner made and ends the process by that
// signal (the first SIGINT may stop the runs only, see stopOnInterrupt). The handlers found
// before are put back when it goes. One runner at a time in a process.
#pragma once

#include <memory>

#include "engine/process_runner.hpp"

namespace rhombic {

class PosixProcessRunner final : public ProcessRunner {
public:
    PosixProcessRunner();
    ~PosixProcessRunner() override;
    PosixProcessRunner(const PosixProcessRunner&) = delete;
    PosixProcessRunner& operator=(const PosixProcessRunner&) = delete;

    std::unique_ptr<Scratch> scratch() override;
    ProcessResult run(const ProcessRequest& request) override;
    std::optional<std::uint64_t> memoryAvailableBytes() override;
    void stopAll() override;
    void stopOnInterrupt(std::atomic<bool>& stop) override;
    std::optional<std::filesystem::path> findProgram(std::string_view given,
                                                     std::string_view defaultName) override;

    struct State;   // the runs and folders known, the signal watcher

private:
    std::unique_ptr<State> state_;
};

}  // namespace rhombic
