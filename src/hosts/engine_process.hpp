// An outside engine (nec2c) run as a child process in a private scratch folder: found on
// PATH or at a given path, started without a shell, waited for. POSIX; reads no output.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rhombic {

// A private folder (mode 0700) for one run, removed with its files on every way out of its
// scope. While it lives it is in a small registry that the SIGINT/SIGTERM thread of
// removeScratchOnSignals empties too. Files in it are made through `file`, so that the
// signal thread knows their names without reading the folder.
class ScratchFolder {
public:
    // Makes a new folder under the system's temporary folder; throws std::system_error when
    // none can be made or the registry is full.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` (a plain file name, no '/') in the folder, made known for removal.
    std::filesystem::path file(std::string_view name);

private:
    std::filesystem::path path_;
    int slot_;
};

// Installs, once, a thread that on SIGINT or SIGTERM stops the running engines, removes every
// live scratch folder and then ends the process by the same signal. It blocks the two
// signals in the calling thread, and so in every thread started after it: call it before
// the first ScratchFolder and before starting the threads that run engines.
void removeScratchOnSignals();

// Installs, once, a handler that on the first SIGINT sets `stop`, stops the engines running
// now (their runs end as killed by a signal) and leaves the scratch folders to their owners;
// a second SIGINT, and SIGTERM, then do what removeScratchOnSignals' handler does. For a
// search that Ctrl-C ends with the best found so far.
void stopEnginesOnInterrupt(std::atomic<bool>& stop);

// Whether standard error is a terminal: where a progress line may be shown.
bool standardErrorIsTerminal();

// The engine's program: `given` when it names one (a path with a '/' is taken as it is, a
// bare name is looked up on PATH), else `defaultName` on PATH. None when no executable file
// is found.
std::optional<std::filesystem::path> findEngine(std::string_view given, std::string_view defaultName);

enum class EngineEnd {
    Exited,     // ran and exited; `status` its exit status
    Signalled,  // killed by a signal; `status` the signal's number
    Missing,    // could not be started: no such executable
    Failed,     // could not be started for another reason; `status` the errno
};

struct EngineRun {
    EngineEnd end = EngineEnd::Failed;
    int status = 0;
};

// Runs `program` with `arguments` (no shell, so no quoting) in `workingFolder`, its standard
// input from /dev/null and its standard output and error into `logFile`, waits, and says how
// it ended. Runs may go on in parallel threads; removeScratchOnSignals' thread stops all
// that are running (up to 64 at once are known to it).
EngineRun runEngine(const std::filesystem::path& program, std::span<const std::string> arguments,
                    const std::filesystem::path& workingFolder, const std::filesystem::path& logFile);

// What the engine wrote to its log, as part of a one-line message: blanks and line breaks at
// the ends dropped, each line break within as "; ", control characters as blanks, and no more
// than 200 characters (cut with "..."): "bad card\nat 3\n" -> "bad card; at 3".
std::string logLine(std::string_view log);

}  // namespace rhombic
