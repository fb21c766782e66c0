// The runner's state is one lock over the runs going on (each one's Job and process) and the
// scratch folders alive. A program is started suspended, put in its Job, made known under
// the lock and only then let go, so a stop never misses one that runs; and its run takes it
// out of the table before closing its handles, so the table never holds a handle that has
// been closed.
//
// The console control handler runs in a thread of its own that the system starts for each
// event, so it does the work itself: it stops the runs, waits for their programs to end,
// removes the folders and ends the process. Nothing new starts once it has begun.
//
// One file past 400 lines: the runner's lock and table are this file's alone, and the start,
// the Job, the stop and the scratch folders all go through them.
#include "hosts/windows_process.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace rhombic {
namespace {

// How a process ends that the control handler ends, as the system's own handler ends it.
constexpr UINT controlExitStatus = 0xC000013AU;   // STATUS_CONTROL_C_EXIT
// The exit code of a program that the runner kills; its run says why it ended instead.
constexpr UINT killedExitCode = 1;
// How often a run with a file size limit looks at the sizes of its folder's files.
constexpr DWORD sizeCheckMs = 50;
// How long the control handler waits for a killed program to be gone before it removes the
// folders: killing a Job ends its processes at once, but a file stays open until they have.
constexpr DWORD killedEndMs = 10000;
// How long a folder's removal is tried again: a program that has just ended may still hold
// it as its working folder for a moment (wine's server lets it go a little after the end).
constexpr int removalTries = 200;
constexpr DWORD removalPauseMs = 10;

// Closes a kernel handle when it goes.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~OwnedHandle() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
};

[[noreturn]] void waitForTheEnd() {
    // the process is ending by a control event: nothing new starts, the handler ends it
    for (;;) Sleep(INFINITE);
}

// Removes `folder` and everything in it; tried again for a moment while it will not go.
void removeFolder(const std::filesystem::path& folder) {
    for (int tries = 0; tries < removalTries; ++tries) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (!std::filesystem::exists(folder, error)) return;
        Sleep(removalPauseMs);
    }
}

bool isProgramFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The program at `path`: without an extension, path.exe before path itself.
std::optional<std::filesystem::path> programFile(const std::filesystem::path& path) {
    if (!path.has_extension()) {
        std::filesystem::path withExe = path;
        withExe += ".exe";
        if (isProgramFile(withExe)) return withExe;
    }
    if (isProgramFile(path)) return path;
    return std::nullopt;
}

std::wstring widened(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// `word` as one argument of a command line, as the C runtime's parser reads it back:
// `a b` -> `"a b"`;  `say "hi"` -> `"say \"hi\""`;  `dir\` stays `dir\`, `a dir\` -> `"a dir\\"`.
std::wstring quotedArgument(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
    std::wstring quoted = L"\"";
    for (std::size_t at = 0;; ++at) {
        std::size_t backslashes = 0;
        while (at < word.size() && word[at] == L'\\') {
            ++backslashes;
            ++at;
        }
        if (at == word.size()) {   // doubled, so that the closing quote stays one
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        if (word[at] == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        quoted.push_back(word[at]);
    }
    quoted.push_back(L'"');
    return quoted;
}

// The program's own path first (quoted whole: the runtime reads it to the closing quote,
// with no escapes, and no path holds a quote), then each argument.
std::wstring commandLine(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments) {
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::string& argument : arguments) line += L" " + quotedArgument(widened(argument));
    return line;
}

// Whether a file in `folder` has grown past `limit` bytes; its size read from the open file,
// which a writer keeps up to date, not from the folder's listing, which may lag behind.
bool holdsFileOver(const std::filesystem::path& folder, std::uint64_t limit) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const OwnedHandle file(CreateFileW(entry.path().c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size{};
        if (file && GetFileSizeEx(file.get(), &size) &&
            static_cast<std::uint64_t>(size.QuadPart) > limit) {
            return true;
        }
    }
    return false;
}

// The folder that holds the running executable.
std::filesystem::path executableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);   // cut short: a longer buffer
    }
}

std::wstring environmentText(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

}  // namespace

struct WindowsProcessRunner::State {
    struct Running {
        HANDLE job = nullptr;       // owned by the run
        HANDLE process = nullptr;   // likewise
        bool stopped = false;
    };

    std::mutex lock;
    bool ending = false;                        // a control event is ending the process
    std::map<std::uint64_t, Running> running;   // by run number
    std::uint64_t runs = 0;
    std::set<std::filesystem::path> folders;    // the scratch folders alive
    std::atomic<bool>* interruptFlag = nullptr;
    bool handler = false;                       // onControl is installed

    // Kills every run's Job; they end Stopped. Holds the lock.
    void killAll() {
        for (auto& [number, run] : running) {
            run.stopped = true;
            TerminateJobObject(run.job, killedExitCode);
        }
    }

    [[noreturn]] void endByControl() {
        std::vector<OwnedHandle> stopped;
        {
            const std::lock_guard<std::mutex> hold(lock);
            ending = true;
            killAll();
            // copies: the runs close their own handles once their programs have ended
            for (const auto& entry : running) {
                HANDLE copy = nullptr;
                if (DuplicateHandle(GetCurrentProcess(), entry.second.process, GetCurrentProcess(),
                                    &copy, SYNCHRONIZE, FALSE, 0)) {
                    stopped.emplace_back(copy);
                }
            }
        }
        for (const OwnedHandle& process : stopped) WaitForSingleObject(process.get(), killedEndMs);
        // and for their runs to leave their folders alone (a run looks at its files' sizes)
        for (DWORD waited = 0; waited < killedEndMs; waited += removalPauseMs) {
            {
                const std::lock_guard<std::mutex> hold(lock);
                if (running.empty()) break;
            }
            Sleep(removalPauseMs);
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            for (const std::filesystem::path& folder : folders) removeFolder(folder);
            folders.clear();
        }
        ExitProcess(controlExitStatus);
    }
};

namespace {

// The runner's state for the control handler; none while no runner lives.
std::atomic<WindowsProcessRunner::State*> handlerState{nullptr};

// Ctrl-C, Ctrl-Break, the window closed, logoff, shutdown.
BOOL WINAPI onControl(DWORD event) {
    WindowsProcessRunner::State* state = handlerState.load();
    if (state == nullptr) return FALSE;   // the next handler's, or the system's
    if (event == CTRL_C_EVENT) {
        const std::lock_guard<std::mutex> hold(state->lock);
        if (state->interruptFlag != nullptr && !state->interruptFlag->exchange(true)) {
            state->killAll();   // the search ends with what it has
            return TRUE;
        }
    }
    state->endByControl();
}

class WindowsScratch final : public Scratch {
public:
    explicit WindowsScratch(WindowsProcessRunner::State& state) : state_(state) {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();   // GetTempPathW
        std::random_device entropy;
        std::unique_lock<std::mutex> hold(state_.lock);
        if (state_.ending) {
            hold.unlock();
            waitForTheEnd();
        }
        for (int attempt = 0;; ++attempt) {
            const std::uint64_t number = (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
            std::array<char, 17> hex{};
            for (std::size_t digit = 0; digit < 16; ++digit) {
                hex[digit] = "0123456789abcdef"[(number >> (60 - 4 * digit)) & 15];
            }
            const std::filesystem::path candidate = temporary / ("rhombic-" + std::string(hex.data()));
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = candidate;
                break;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS || attempt == 100) {
                throw std::system_error(static_cast<int>(error), std::system_category(),
                                        "scratch folder in " + temporary.string());
            }
        }
        state_.folders.insert(path_);
    }
    ~WindowsScratch() override {
        const std::lock_guard<std::mutex> hold(state_.lock);
        if (state_.folders.erase(path_) > 0) removeFolder(path_);   // the engine's files too
    }
    WindowsScratch(const WindowsScratch&) = delete;
    WindowsScratch& operator=(const WindowsScratch&) = delete;

    const std::filesystem::path& path() const override { return path_; }

private:
    WindowsProcessRunner::State& state_;
    std::filesystem::path path_;
};

// The attribute list that lets a child inherit these handles and no others.
class InheritedHandles {
public:
    explicit InheritedHandles(std::array<HANDLE, 2> handles) : handles_(handles) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        made_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) != 0;
        made_ = made_ && UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                   handles_.data(), sizeof(handles_), nullptr,
                                                   nullptr) != 0;
        if (!made_) error_ = GetLastError();
    }
    ~InheritedHandles() {
        if (made_) DeleteProcThreadAttributeList(list_);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }
    DWORD error() const { return error_; }   // 0 when made

private:
    std::array<HANDLE, 2> handles_;   // the list points into it
    std::vector<unsigned char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool made_ = false;
    DWORD error_ = 0;
};

}  // namespace

WindowsProcessRunner::WindowsProcessRunner() : state_(std::make_unique<State>()) {
    State* expected = nullptr;
    if (!handlerState.compare_exchange_strong(expected, state_.get())) {
        throw std::logic_error("one process runner at a time");
    }
    state_->handler = SetConsoleCtrlHandler(onControl, TRUE) != 0;
}

WindowsProcessRunner::~WindowsProcessRunner() {
    if (state_->handler) SetConsoleCtrlHandler(onControl, FALSE);
    handlerState.store(nullptr);
}

std::unique_ptr<Scratch> WindowsProcessRunner::scratch() {
    return std::make_unique<WindowsScratch>(*state_);
}

ProcessResult WindowsProcessRunner::run(const ProcessRequest& request) {
    if (!isProgramFile(request.program)) return {ProcessEnd::Missing, ERROR_FILE_NOT_FOUND};
    // The program's path made absolute, as the child starts in the working folder.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::absolute(request.program, error);
    if (error) return {ProcessEnd::Failed, error.value()};
    std::wstring line = commandLine(program, request.arguments);

    // Input from NUL, output and errors into the log; inheritable, but only this child
    // inherits them (the attribute list).
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::filesystem::path logPath = request.workingFolder / request.logName;
    const OwnedHandle log(CreateFileW(logPath.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return {ProcessEnd::Failed, static_cast<int>(GetLastError())};
    const OwnedHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!input) return {ProcessEnd::Failed, static_cast<int>(GetLastError())};
    const InheritedHandles inherited({input.get(), log.get()});
    if (inherited.error() != 0) return {ProcessEnd::Failed, static_cast<int>(inherited.error())};

    // A Job of its own that kills what is in it when its last handle closes, and lets no
    // crash wait for someone to click an error box.
    const OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return {ProcessEnd::Failed, static_cast<int>(GetLastError())};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits))) {
        return {ProcessEnd::Failed, static_cast<int>(GetLastError())};
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.get();
    startup.StartupInfo.hStdOutput = log.get();
    startup.StartupInfo.hStdError = log.get();
    startup.lpAttributeList = inherited.list();
    // No console: the console's Ctrl-C reaches this program's handler alone, which stops
    // the Job.
    const DWORD flags = CREATE_SUSPENDED | DETACHED_PROCESS | EXTENDED_STARTUPINFO_PRESENT |
                        CREATE_UNICODE_ENVIRONMENT;

    State& state = *state_;
    PROCESS_INFORMATION started{};
    std::uint64_t number = 0;
    {   // Started, put in its Job and made known under the lock.
        std::unique_lock<std::mutex> hold(state.lock);
        if (state.ending) {
            hold.unlock();
            waitForTheEnd();
        }
        if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                            request.workingFolder.c_str(), &startup.StartupInfo, &started)) {
            const DWORD failure = GetLastError();
            const bool missing = failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
            return {missing ? ProcessEnd::Missing : ProcessEnd::Failed, static_cast<int>(failure)};
        }
        if (!AssignProcessToJobObject(job.get(), started.hProcess)) {
            const DWORD failure = GetLastError();
            TerminateProcess(started.hProcess, killedExitCode);
            WaitForSingleObject(started.hProcess, INFINITE);
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
            return {ProcessEnd::Failed, static_cast<int>(failure)};
        }
        number = ++state.runs;
        state.running.emplace(number, State::Running{job.get(), started.hProcess, false});
    }
    const OwnedHandle process(started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);

    using std::chrono::steady_clock;
    const auto until = request.deadline.count() > 0 ? steady_clock::now() + request.deadline
                                                    : steady_clock::time_point::max();
    bool timedOut = false;
    bool tooLarge = false;
    for (;;) {
        DWORD wait = INFINITE;
        if (until != steady_clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - steady_clock::now());
            wait = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
        }
        if (request.fileSizeLimit > 0) wait = std::min(wait, sizeCheckMs);
        if (WaitForSingleObject(process.get(), wait) != WAIT_TIMEOUT) break;   // ended?
        if (steady_clock::now() >= until) {
            timedOut = true;
        } else if (request.fileSizeLimit > 0 &&
                   holdsFileOver(request.workingFolder, request.fileSizeLimit)) {
            tooLarge = true;
        } else {
            continue;
        }
        TerminateJobObject(job.get(), killedExitCode);
        WaitForSingleObject(process.get(), INFINITE);
        break;
    }
    bool stopped = false;
    {
        const std::lock_guard<std::mutex> hold(state.lock);
        stopped = state.running[number].stopped;
        state.running.erase(number);
    }
    TerminateJobObject(job.get(), killedExitCode);   // what it started and left behind
    DWORD exitCode = 0;
    const bool known = GetExitCodeProcess(process.get(), &exitCode) != 0;
    if (timedOut) return {ProcessEnd::TimedOut, 0};
    if (stopped) return {ProcessEnd::Stopped, 0};
    if (tooLarge) return {ProcessEnd::TooLarge, 0};
    if (!known) return {ProcessEnd::Failed, static_cast<int>(GetLastError())};
    return {ProcessEnd::Exited, static_cast<int>(exitCode)};
}

std::optional<std::uint64_t> WindowsProcessRunner::memoryAvailableBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return static_cast<std::uint64_t>(status.ullAvailPhys);
}

void WindowsProcessRunner::stopAll() {
    const std::lock_guard<std::mutex> hold(state_->lock);
    state_->killAll();
}

void WindowsProcessRunner::stopOnInterrupt(std::atomic<bool>& stop) {
    const std::lock_guard<std::mutex> hold(state_->lock);
    state_->interruptFlag = &stop;
}

std::optional<std::filesystem::path> WindowsProcessRunner::findProgram(std::string_view given,
                                                                       std::string_view defaultName) {
    const std::filesystem::path name(std::string(given.empty() ? defaultName : given));
    if (name.has_parent_path() || name.has_root_name()) return programFile(name);   // a path
    std::vector<std::filesystem::path> folders{executableFolder()};
    const std::wstring searchPath = environmentText(L"PATH");
    for (std::size_t start = 0; start <= searchPath.size();) {
        std::size_t end = searchPath.find(L';', start);
        if (end == std::wstring::npos) end = searchPath.size();
        std::wstring folder = searchPath.substr(start, end - start);
        folder.erase(std::remove(folder.begin(), folder.end(), L'"'), folder.end());
        if (!folder.empty()) folders.emplace_back(folder);
        start = end + 1;
    }
    for (const std::filesystem::path& folder : folders) {
        if (folder.empty()) continue;
        if (const std::optional<std::filesystem::path> found = programFile(folder / name)) return found;
    }
    return std::nullopt;
}

}  // namespace rhombic
