// The engine's process: posix_spawn, waitpid, and the scratch folders' registry that the
// signal thread empties.
//
// The registry is a fixed array of slots, each a folder's path and the names of the files
// made in it, written before the slot is marked live and read through the live flag. SIGINT
// and SIGTERM are blocked in every thread and taken by one thread of their own in sigwait,
// so that runs going on in other threads cannot race it: it takes the start lock, which
// every making of a folder, start of an engine and removal of a folder holds, and keeps it,
// so nothing new starts; then it kills and waits for the running engines, removes every live
// folder, and ends the process by the signal it got. A folder whose scope ends normally is
// removed by its destructor, which first takes it out of the registry.
#include "hosts/engine_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace rhombic {
namespace {

constexpr std::size_t slotCount = 64;       // scratch folders alive at once (parallel runs)
constexpr std::size_t filesPerSlot = 8;
constexpr std::size_t pathBytes = 512;

struct Slot {
    std::atomic<bool> live{false};
    std::atomic<int> fileCount{0};
    std::array<char, pathBytes> folder{};
    std::array<std::array<char, pathBytes>, filesPerSlot> files{};
};

std::array<Slot, slotCount> slots;
std::atomic<bool> slotTaken[slotCount];
// The engines running now: a pid, 0 for a free entry, -1 for one taken by a run starting.
std::array<std::atomic<pid_t>, slotCount> runningEngines{};
// Held while a folder is made or removed and while an engine is started or its end noted;
// the signal thread takes it for good.
std::mutex startLock;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<pid_t>::is_always_lock_free);

bool copyPath(std::array<char, pathBytes>& to, const std::string& from) {
    if (from.size() >= pathBytes) return false;
    std::memcpy(to.data(), from.c_str(), from.size() + 1);
    return true;
}

// Async-signal-safe: unlink and rmdir only.
void removeSlot(Slot& slot) {
    const int files = slot.fileCount.load();
    for (int n = 0; n < files; ++n) unlink(slot.files[static_cast<std::size_t>(n)].data());
    rmdir(slot.folder.data());
}

void stopOnSignal(int signalNumber) {
    startLock.lock();   // never given back: the process ends below
    for (std::atomic<pid_t>& running : runningEngines) {
        const pid_t engine = running.load();
        if (engine > 0) {
            kill(engine, SIGKILL);
            waitpid(engine, nullptr, 0);
        }
    }
    for (Slot& slot : slots) {
        if (slot.live.exchange(false)) removeSlot(slot);
    }
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signalNumber, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
}

// Set by stopEnginesOnInterrupt: the first SIGINT sets it instead of ending the process.
std::atomic<bool>* interruptFlag = nullptr;

// The first Ctrl-C where a flag is set: the flag, and the engines running now killed (their
// runs wait for them and end as killed); nothing new starts meanwhile. False when this
// SIGINT is to end the process: no flag, or it was set already.
bool interruptOnce() {
    const std::lock_guard<std::mutex> hold(startLock);
    if (interruptFlag == nullptr || interruptFlag->exchange(true)) return false;
    for (std::atomic<pid_t>& running : runningEngines) {
        const pid_t engine = running.load();
        if (engine > 0) kill(engine, SIGKILL);
    }
    return true;
}

bool isExecutableFile(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The exec argument vector of `words`: pointers into them, then a null pointer. The words
// must outlive it.
std::vector<char*> argumentVector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// Sets up the child's standard streams in `actions`: input from /dev/null, output and errors
// into `log`, then its working folder `folder`.
void setUpStreams(posix_spawn_file_actions_t& actions, const std::string& log,
                  const std::string& folder) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // After the streams are open: the child's own working folder (glibc 2.29 and later).
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
}

// SIGINT and SIGTERM, the signals that stop a run.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// A free entry of runningEngines, marked as taken by a run starting; none when all are taken.
std::atomic<pid_t>* takeEngineEntry() {
    for (std::atomic<pid_t>& running : runningEngines) {
        pid_t expected = 0;
        if (running.compare_exchange_strong(expected, -1)) return &running;
    }
    return nullptr;
}

// Sets up `attributes` for a child that starts with `mask` as its signal mask and the stop
// signals at their default actions.
void setUpSignals(posix_spawnattr_t& attributes, const sigset_t& mask) {
    posix_spawnattr_setsigmask(&attributes, &mask);
    const sigset_t defaults = stopSignals();
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Waits for `child` through interruptions, frees its `entry` (if any) and says how it ended.
EngineRun waitForEngine(pid_t child, std::atomic<pid_t>* entry) {
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    const int waitError = errno;
    {   // an engine the signal thread stopped: this run never returns, the process ends first
        const std::lock_guard<std::mutex> hold(startLock);
        if (entry) entry->store(0);
    }
    if (waited < 0) return {EngineEnd::Failed, waitError};
    if (WIFSIGNALED(status)) return {EngineEnd::Signalled, WTERMSIG(status)};
    return {EngineEnd::Exited, WEXITSTATUS(status)};
}

}  // namespace

ScratchFolder::ScratchFolder() : slot_(-1) {
    for (std::size_t n = 0; n < slotCount; ++n) {
        bool expected = false;
        if (slotTaken[n].compare_exchange_strong(expected, true)) {
            slot_ = static_cast<int>(n);
            break;
        }
    }
    if (slot_ < 0) throw std::system_error(EMFILE, std::generic_category(), "scratch folders");
    std::string pattern = (std::filesystem::temp_directory_path() / "rhombic-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    const std::lock_guard<std::mutex> hold(startLock);
    if (mkdtemp(name.data()) == nullptr || !copyPath(slot.folder, name.data())) {
        const int error = errno;
        slotTaken[static_cast<std::size_t>(slot_)].store(false);
        throw std::system_error(error, std::generic_category(), "scratch folder");
    }
    path_ = name.data();
    slot.fileCount.store(0);
    slot.live.store(true);
}

ScratchFolder::~ScratchFolder() {
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    const std::lock_guard<std::mutex> hold(startLock);
    if (slot.live.exchange(false)) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);   // files the engine made too
    }
    slotTaken[static_cast<std::size_t>(slot_)].store(false);
}

std::filesystem::path ScratchFolder::file(std::string_view name) {
    // A plain name in the folder: the signal thread removes it by this path.
    const std::filesystem::path path = path_ / std::string(name);
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    const int count = slot.fileCount.load();
    if (name.find('/') != std::string_view::npos || count >= static_cast<int>(filesPerSlot) ||
        !copyPath(slot.files[static_cast<std::size_t>(count)], path.string())) {
        throw std::system_error(EINVAL, std::generic_category(), "scratch file name");
    }
    slot.fileCount.store(count + 1);
    return path;
}

void removeScratchOnSignals() {
    static const bool installed = [] {
        // Blocked here, and so in every thread started from now on; taken by sigwait alone.
        const sigset_t signals = stopSignals();
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        std::thread([signals] {
            for (;;) {
                int signalNumber = 0;
                if (sigwait(&signals, &signalNumber) != 0) continue;
                if (signalNumber == SIGINT && interruptOnce()) continue;
                stopOnSignal(signalNumber);
            }
        }).detach();
        return true;
    }();
    (void)installed;
}

void stopEnginesOnInterrupt(std::atomic<bool>& stop) {
    {
        const std::lock_guard<std::mutex> hold(startLock);
        interruptFlag = &stop;
    }
    removeScratchOnSignals();
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::optional<std::filesystem::path> findEngine(std::string_view given, std::string_view defaultName) {
    const std::string_view name = given.empty() ? defaultName : given;
    if (name.find('/') != std::string_view::npos) {
        if (isExecutableFile(std::filesystem::path(name))) return std::filesystem::path(name);
        return std::nullopt;
    }
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath ? searchPath : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : std::string(folder)) / std::string(name);
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

EngineRun runEngine(const std::filesystem::path& program, std::span<const std::string> arguments,
                    const std::filesystem::path& workingFolder, const std::filesystem::path& logFile) {
    if (!isExecutableFile(program)) return {EngineEnd::Missing, ENOENT};
    std::vector<std::string> words;
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argumentVector(words);

    // The program's path made absolute, as the child starts in the working folder; its
    // standard streams are set up by the spawn's file actions.
    const std::filesystem::path absolute = std::filesystem::absolute(program);
    const std::string folder = workingFolder.string();
    const std::string log = logFile.string();
    const std::string programPath = absolute.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    setUpStreams(actions, log, folder);

    // The start lock is held while the child is started and its pid is made known, so that
    // the signal thread never misses a child that runs. The child starts with no signal
    // blocked, whatever this thread blocks.
    std::unique_lock<std::mutex> hold(startLock);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    std::atomic<pid_t>* entry = takeEngineEntry();
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    setUpSignals(attributes, unblocked);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, programPath.c_str(), &actions, &attributes,
                                    argv.data(), environ);
    if (entry) entry->store(spawned == 0 ? child : 0);
    hold.unlock();
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        return {spawned == ENOENT || spawned == EACCES ? EngineEnd::Missing : EngineEnd::Failed,
                spawned};
    }
    return waitForEngine(child, entry);
}

std::string logLine(std::string_view log) {
    constexpr std::size_t longest = 200;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!log.empty() && isSpace(log.front())) log.remove_prefix(1);
    while (!log.empty() && isSpace(log.back())) log.remove_suffix(1);
    std::string line;
    for (std::size_t at = 0; at < log.size(); ++at) {
        const auto code = static_cast<unsigned char>(log[at]);
        if (log[at] == '\n') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            line += "; ";
            while (at + 1 < log.size() && isSpace(log[at + 1])) ++at;   // blank lines, indents
        } else {
            line += code < 32 || code == 127 ? ' ' : log[at];
        }
    }
    if (line.size() > longest) line = line.substr(0, longest - 3) + "...";
    return line;
}

}  // namespace rhombic
