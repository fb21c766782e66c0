// The runner's state is one lock over the runs going on (their pids, which are their
// process groups too) and the scratch folders alive. A run learns that its program ended
// without reaping it (a pidfd, or waitid with WNOWAIT), takes itself out of the table, and
// only then reaps it: so a pid in the table is never one the system could have given to
// another process, and killing its group can hit nothing else.
//
// The signal handlers only write the signal's number into a pipe; a watcher thread reads it
// and does the work in an ordinary thread: it stops the runs, waits for them, removes the
// folders and ends the process by the same signal. Nothing new starts once it has begun.
//
// One file past 400 lines: the runner's lock and table are this file's alone, and the start,
// the process group, the stop and the scratch folders all go through them.
#include "hosts/posix_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace rhombic {
namespace {

constexpr std::array<int, 4> stopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// How often a run's files are measured against the request's limit.
constexpr std::chrono::milliseconds sizeLookEvery{50};

// The pipe's writing end for the handler; -1 while no runner lives.
std::atomic<int> signalPipe{-1};

extern "C" void noteSignal(int signalNumber) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    const int pipe = signalPipe.load();
    if (pipe >= 0) (void)!write(pipe, &byte, 1);
    errno = saved;
}

bool isExecutableFile(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

[[noreturn]] void waitForTheEnd() {
    // the process is ending by a signal: nothing new starts, the watcher ends it
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// Waits until `pid` (a child) has ended, without reaping it, through interruptions; false
// on an error (no such child).
bool waitForEnd(pid_t pid) {
    siginfo_t info{};
    for (;;) {
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Waits for a child's end without reaping it: on a pidfd where the system has them, else
// by looking now and then, more rarely the longer it runs.
class EndWatch {
public:
    explicit EndWatch(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
        descriptor_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
    }
    ~EndWatch() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    // Until the child has ended or `until` has come: true when it ended.
    bool waitUntil(std::chrono::steady_clock::time_point until) {
        using std::chrono::steady_clock;
        for (;;) {
            if (ended()) return true;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - steady_clock::now());
            if (left.count() <= 0) return false;
            if (descriptor_ >= 0) {
                pollfd watch{descriptor_, POLLIN, 0};
                poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
            } else {
                std::this_thread::sleep_for(std::min(pause_, left));
                pause_ = std::min(pause_ * 2, std::chrono::milliseconds(50));
            }
        }
    }

private:
    bool ended() const {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }

    pid_t pid_;
    int descriptor_ = -1;
    std::chrono::milliseconds pause_{1};
};

// Whether a file in `folder` has grown past `limit` bytes.
bool holdsFileOver(const std::filesystem::path& folder, std::uint64_t limit) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code sizeError;
        const std::uintmax_t size = entry.file_size(sizeError);
        if (!sizeError && size > limit) return true;
    }
    return false;
}

// The spawn's file actions and attributes, each call's result checked; destroyed with it.
class SpawnSetUp {
public:
    SpawnSetUp() {
        actionsMade_ = posix_spawn_file_actions_init(&actions_) == 0;
        attributesMade_ = posix_spawnattr_init(&attributes_) == 0;
        if (!actionsMade_ || !attributesMade_) error_ = ENOMEM;
    }
    ~SpawnSetUp() {
        if (actionsMade_) posix_spawn_file_actions_destroy(&actions_);
        if (attributesMade_) posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetUp(const SpawnSetUp&) = delete;
    SpawnSetUp& operator=(const SpawnSetUp&) = delete;

    // In `folder`: input from /dev/null, output and errors into `log` (relative to it).
    void streams(const std::string& folder, const std::string& log) {
        check(posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()));
        check(posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0));
        check(posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, log.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0600));
        check(posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO));
    }
    // A process group of its own, no signal blocked, the stop signals at their defaults.
    void signals() {
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signalNumber : stopSignals) sigaddset(&defaults, signalNumber);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGXFSZ);
        check(posix_spawnattr_setsigmask(&attributes_, &none));
        check(posix_spawnattr_setsigdefault(&attributes_, &defaults));
        check(posix_spawnattr_setpgroup(&attributes_, 0));
        check(posix_spawnattr_setflags(
            &attributes_, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                             POSIX_SPAWN_SETPGROUP)));
    }
    int error() const { return error_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    void check(int result) {
        if (result != 0 && error_ == 0) error_ = result;
    }

    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool actionsMade_ = false;
    bool attributesMade_ = false;
    int error_ = 0;
};

}  // namespace

struct PosixProcessRunner::State {
    struct Running {
        bool stopped = false;
    };

    std::mutex lock;
    bool ending = false;                        // a stop signal is ending the process
    std::map<pid_t, Running> running;           // pid = process group
    std::set<std::filesystem::path> folders;    // the scratch folders alive
    std::atomic<bool>* interruptFlag = nullptr;
    int pipe[2] = {-1, -1};
    std::array<struct sigaction, stopSignals.size()> previous{};
    std::array<bool, stopSignals.size()> installed{};
    std::thread watcher;

    // Kills every run's group; they end Stopped. Holds the lock.
    void killAll() {
        for (auto& [pid, run] : running) {
            run.stopped = true;
            kill(-pid, SIGKILL);
        }
    }

    void watch() {
        for (;;) {
            unsigned char byte = 0;
            const ssize_t got = read(pipe[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || byte == 0) return;   // the runner's end
            const int signalNumber = byte;
            if (signalNumber == SIGINT) {
                const std::lock_guard<std::mutex> hold(lock);
                if (interruptFlag != nullptr && !interruptFlag->exchange(true)) {
                    killAll();
                    continue;
                }
            }
            endBySignal(signalNumber);
        }
    }

    [[noreturn]] void endBySignal(int signalNumber) {
        std::vector<pid_t> stopped;
        {
            const std::lock_guard<std::mutex> hold(lock);
            ending = true;
            killAll();
            for (const auto& entry : running) stopped.push_back(entry.first);
        }
        // Their runs may reap them meanwhile: then waitid finds no such child, which is as good.
        for (const pid_t pid : stopped) waitForEnd(pid);
        {
            const std::lock_guard<std::mutex> hold(lock);
            for (const std::filesystem::path& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
            folders.clear();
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
        _exit(128 + signalNumber);
    }
};

namespace {

class PosixScratch final : public Scratch {
public:
    explicit PosixScratch(PosixProcessRunner::State& state) : state_(state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rhombic-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        std::unique_lock<std::mutex> hold(state_.lock);
        if (state_.ending) {
            hold.unlock();
            waitForTheEnd();
        }
        if (mkdtemp(name.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "scratch folder in " + pattern);
        }
        path_ = name.data();
        state_.folders.insert(path_);
    }
    ~PosixScratch() override {
        const std::lock_guard<std::mutex> hold(state_.lock);
        if (state_.folders.erase(path_) > 0) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);   // the files the engine made too
        }
    }
    PosixScratch(const PosixScratch&) = delete;
    PosixScratch& operator=(const PosixScratch&) = delete;

    const std::filesystem::path& path() const override { return path_; }

private:
    PosixProcessRunner::State& state_;
    std::filesystem::path path_;
};

}  // namespace

PosixProcessRunner::PosixProcessRunner() : state_(std::make_unique<State>()) {
    State& state = *state_;
    if (::pipe(state.pipe) != 0) throw std::system_error(errno, std::generic_category(), "signal pipe");
    for (const int end : state.pipe) fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(state.pipe[1], F_SETFL, O_NONBLOCK);
    int expected = -1;
    if (!signalPipe.compare_exchange_strong(expected, state.pipe[1])) {
        close(state.pipe[0]);
        close(state.pipe[1]);
        throw std::logic_error("one process runner at a time");
    }
    state.watcher = std::thread([&state] { state.watch(); });
    struct sigaction noting {};
    noting.sa_handler = noteSignal;
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    for (const int signalNumber : stopSignals) sigaddset(&noting.sa_mask, signalNumber);
    for (std::size_t n = 0; n < stopSignals.size(); ++n) {
        // A signal ignored when the program started (nohup) stays ignored.
        if (sigaction(stopSignals[n], nullptr, &state.previous[n]) != 0 ||
            state.previous[n].sa_handler == SIG_IGN) {
            continue;
        }
        state.installed[n] = sigaction(stopSignals[n], &noting, nullptr) == 0;
    }
}

PosixProcessRunner::~PosixProcessRunner() {
    State& state = *state_;
    for (std::size_t n = 0; n < stopSignals.size(); ++n) {
        if (state.installed[n]) sigaction(stopSignals[n], &state.previous[n], nullptr);
    }
    const unsigned char end = 0;
    while (write(state.pipe[1], &end, 1) < 0 && errno == EINTR) {
    }
    state.watcher.join();
    signalPipe.store(-1);
    close(state.pipe[0]);
    close(state.pipe[1]);
}

std::unique_ptr<Scratch> PosixProcessRunner::scratch() { return std::make_unique<PosixScratch>(*state_); }

ProcessResult PosixProcessRunner::run(const ProcessRequest& request) {
    if (!isExecutableFile(request.program)) return {ProcessEnd::Missing, ENOENT};
    // The program's path made absolute, as the child starts in the working folder.
    std::vector<std::string> words{std::filesystem::absolute(request.program).string()};
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    SpawnSetUp setUp;
    setUp.streams(request.workingFolder.string(), request.logName);
    setUp.signals();
    if (setUp.error() != 0) return {ProcessEnd::Failed, setUp.error()};

    State& state = *state_;
    pid_t child = 0;
    {   // Started and made known under the lock: a stop never misses a program that runs.
        std::unique_lock<std::mutex> hold(state.lock);
        if (state.ending) {
            hold.unlock();
            waitForTheEnd();
        }
        const int spawned =
            posix_spawn(&child, argv[0], setUp.actions(), setUp.attributes(), argv.data(), environ);
        if (spawned != 0) {
            return {spawned == ENOENT || spawned == EACCES ? ProcessEnd::Missing : ProcessEnd::Failed,
                    spawned};
        }
        state.running.emplace(child, State::Running{});
    }
#ifdef __linux__
    if (request.fileSizeLimit > 0) {
        const rlimit size{request.fileSizeLimit, request.fileSizeLimit};
        prlimit(child, RLIMIT_FSIZE, &size, nullptr);
    }
#endif
    // The deadline, and now and then the size of the files: the limit set on the child
    // above can come after it has started a process of its own, which writes unlimited.
    const auto start = std::chrono::steady_clock::now();
    const auto until = request.deadline.count() > 0 ? start + request.deadline
                                                    : std::chrono::steady_clock::time_point::max();
    EndWatch watch(child);
    bool timedOut = false;
    bool tooLarge = false;
    for (;;) {
        const auto look = request.fileSizeLimit > 0
                              ? std::min(until, std::chrono::steady_clock::now() + sizeLookEvery)
                              : until;
        if (watch.waitUntil(look)) break;
        timedOut = std::chrono::steady_clock::now() >= until;
        tooLarge = !timedOut && holdsFileOver(request.workingFolder, request.fileSizeLimit);
        if (timedOut || tooLarge) {
            kill(-child, SIGKILL);
            waitForEnd(child);
            break;
        }
    }
    bool stopped = false;
    {
        std::unique_lock<std::mutex> hold(state.lock);
        if (state.ending) {   // the run never ends: the watcher ends the process by its signal
            hold.unlock();
            waitForTheEnd();
        }
        stopped = state.running[child].stopped;
        state.running.erase(child);
    }
    kill(-child, SIGKILL);   // what it started and left behind; the group is still its own
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return {ProcessEnd::TimedOut, 0};
    if (tooLarge) return {ProcessEnd::TooLarge, 0};
    if (stopped) return {ProcessEnd::Stopped, 0};
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGXFSZ) return {ProcessEnd::TooLarge, SIGXFSZ};
        return {ProcessEnd::Signalled, WTERMSIG(status)};
    }
    return {ProcessEnd::Exited, WEXITSTATUS(status)};
}

std::optional<std::uint64_t> PosixProcessRunner::memoryAvailableBytes() {
    std::ifstream info("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (info >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:") return kilobytes * 1024;
    }
    return std::nullopt;
}

void PosixProcessRunner::stopAll() {
    const std::lock_guard<std::mutex> hold(state_->lock);
    state_->killAll();
}

void PosixProcessRunner::stopOnInterrupt(std::atomic<bool>& stop) {
    const std::lock_guard<std::mutex> hold(state_->lock);
    state_->interruptFlag = &stop;
}

std::optional<std::filesystem::path> PosixProcessRunner::findProgram(std::string_view given,
                                                                     std::string_view defaultName) {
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

}  // namespace rhombic
