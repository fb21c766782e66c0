// The ProcessRunner of Windows: each program started by CreateProcessW inside a Job object of
// its own that dies with its last handle, waited for with its deadline, the whole Job killed
// when it has to stop. While a runner lives its console control handler owns Ctrl-C,
// Ctrl-Break, closing the window, logoff and shutdown: any of them stops the programs, removes
// every scratch folder the runner made and ends the process with STATUS_CONTROL_C_EXIT (the
// first Ctrl-C may stop the runs only, see stopOnInterrupt). The handler goes with the
// runner. One runner at a time in a process.
#pragma once

#include <memory>

#include "engine/process_runner.hpp"

namespace rhombic {

class WindowsProcessRunner final : public ProcessRunner {
public:
    WindowsProcessRunner();
    ~WindowsProcessRunner() override;
    WindowsProcessRunner(const WindowsProcessRunner&) = delete;
    WindowsProcessRunner& operator=(const WindowsProcessRunner&) = delete;

    // A new folder rhombic-<16 hex digits> under GetTempPathW's folder.
    std::unique_ptr<Scratch> scratch() override;
    ProcessResult run(const ProcessRequest& request) override;
    // GlobalMemoryStatusEx's available physical memory.
    std::optional<std::uint64_t> memoryAvailableBytes() override;
    void stopAll() override;
    void stopOnInterrupt(std::atomic<bool>& stop) override;
    // A bare name is looked for beside the running executable, then on PATH; without an
    // extension, as the name itself and with ".exe".
    std::optional<std::filesystem::path> findProgram(std::string_view given,
                                                     std::string_view defaultName) override;

    struct State;   // the runs and folders known

private:
    std::unique_ptr<State> state_;
};

}  // namespace rhombic
