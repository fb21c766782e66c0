// The port that each platform's host implements to run an outside program (nec2c) in a
// private scratch folder, with a deadline, stoppable from another thread or by a signal.
// The portable NecEngine (engine/nec_engine.hpp) runs nec2c through it; the POSIX adapter
// is hosts/posix_process.hpp, the Windows one hosts/windows_process.hpp.
//
// Beyond the first sketch of this port: `findProgram` sits on the runner (each platform
// looks for nec2c its own way), `stopOnInterrupt` lets a search keep its best design on
// Ctrl-C, and a request may bound the size of the files the program writes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rhombic {

enum class ProcessEnd {
    Exited,     // ran and exited; `status` its exit status
    Signalled,  // killed by a signal it was not sent by the runner; `status` the signal
    TimedOut,   // ran past the request's deadline and was killed (its whole group / Job)
    TooLarge,   // wrote a file past the request's fileSizeLimit and was stopped
    Stopped,    // killed by stopAll, a stop signal or Ctrl-C
    Missing,    // could not be started: no such executable
    Failed,     // could not be started for another reason; `status` the errno / GetLastError
};

struct ProcessResult {
    ProcessEnd end = ProcessEnd::Failed;
    int status = 0;   // the exit status, the signal number, or the errno / GetLastError value
};

struct ProcessRequest {
    std::filesystem::path program;        // as findProgram gave it
    std::vector<std::string> arguments;   // file names relative to workingFolder only
    std::filesystem::path workingFolder;  // the run's scratch folder
    std::string logName;                  // standard output and error go to this file in it
    std::chrono::milliseconds deadline{0};   // killed past it; 0: no deadline
    std::uint64_t fileSizeLimit = 0;      // no file the program writes grows past it; 0: none
};

// A private folder (POSIX: mode 0700) under the temporary folder (TMPDIR, GetTempPathW),
// removed with everything in it when the object goes, and by the runner's stop handler
// when a signal ends the program.
class Scratch {
public:
    virtual ~Scratch() = default;
    virtual const std::filesystem::path& path() const = 0;
    // The path of `name` (a plain file name) in the folder.
    std::filesystem::path file(std::string_view name) const { return path() / std::string(name); }
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // A new private folder; throws std::system_error when none can be made.
    virtual std::unique_ptr<Scratch> scratch() = 0;
    // Runs the request and waits for its end; may be called from many threads at once and
    // never throws. The program gets its own process group (POSIX) or Job (Windows), and
    // the whole group is killed when it times out, is stopped, or ends leaving children.
    virtual ProcessResult run(const ProcessRequest& request) = 0;
    // The memory the system could give now (Linux: MemAvailable; Windows: ullAvailPhys);
    // none where it cannot be told.
    virtual std::optional<std::uint64_t> memoryAvailableBytes() = 0;
    // Kills every run going on now; those runs end Stopped. Later runs start as usual.
    virtual void stopAll() = 0;
    // From now on the first Ctrl-C (SIGINT; CTRL_C_EVENT) sets `stop` and stops the runs
    // going on instead of ending the program; a second one, and every other stop signal,
    // ends it as before (engines killed, scratch folders removed).
    virtual void stopOnInterrupt(std::atomic<bool>& stop) = 0;
    // The program `given` names (a path is taken as it is; a bare name is looked up on
    // PATH, on Windows first beside the running executable), else `defaultName` looked up
    // the same way; none when no such executable is found.
    virtual std::optional<std::filesystem::path> findProgram(std::string_view given,
                                                             std::string_view defaultName) = 0;
};

}  // namespace rhombic
