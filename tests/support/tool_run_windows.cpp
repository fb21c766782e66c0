// Running an executable under test on Windows: CreateProcess, both streams into temporary files.
#include "support/tool_run.hpp"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rhombic {
namespace {

// A temporary file, open for the child to inherit, removed when this goes.
class TemporaryFile {
public:
    TemporaryFile() {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        // With 0 as its number argument, GetTempFileNameA picks an unused name and creates the
        // empty file at once, so two runs in one folder do not get the same name.
        if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "rht", 0, name) == 0) {
            throw std::runtime_error("no temporary file");
        }
        path_ = name;
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle_ = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path_);
    }
    ~TemporaryFile() {
        // The handle goes first: it was opened without FILE_SHARE_DELETE, so DeleteFileA would
        // fail while it is open.
        close();
        DeleteFileA(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE handle() const { return handle_; }
    void close() {
        // Resetting the handle makes a second call harmless: runTool closes the file before
        // reading it, and the destructor closes again.
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    std::string contents() const {
        // Binary mode keeps each CR LF as the child wrote it.
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// `word` as the C runtime's command-line parser reads it back: in quotes, with backslashes
// doubled before a quote and quotes escaped.
std::string quotedWord(const std::string& word) {
    std::string quoted = "\"";
    // Backslashes are held back until the next character shows whether they must be doubled. One
    // backslash before a quote becomes three and the quote, one before a letter stays one, and one
    // at the end becomes two so that the closing quote still closes. An empty word gives a pair of
    // quotes, which keeps its place in argv.
    std::size_t backslashes = 0;
    for (char character : word) {
        if (character == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(character == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += character;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace

ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
    TemporaryFile out;
    TemporaryFile err;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // A child that reads its standard input gets end of file at once instead of waiting for
    // someone to type.
    HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr);
    std::string line = quotedWord(program);
    for (const std::string& argument : arguments) line += " " + quotedWord(argument);
    std::string block;   // NAME=value\0 ... \0
    for (const std::string& variable : environment) block += variable + '\0';
    // A=1 and B=2 give A=1\0B=2\0\0; the extra NUL ends the list.
    block += '\0';

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = out.handle();
    startup.hStdError = err.handle();
    PROCESS_INFORMATION process{};
    // the program is looked up on the PATH when it names no folder, as posix_spawnp does
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0,
                                        environment.empty() ? nullptr : block.data(), nullptr,
                                        &startup, &process);
    CloseHandle(nothing);
    if (!started) throw std::runtime_error("cannot start " + program);
    // Waiting before reading cannot deadlock, because the streams go to files; a pipe could fill
    // up and block the child.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    out.close();
    err.close();
    // The strings are read before out and err are destroyed, which deletes their files.
    return ToolRun{static_cast<int>(status), out.contents(), err.contents()};
}

const std::string& calcPath() {
    static const std::string path = RHOMBIC_CALC_PATH;
    return path;
}

}  // namespace rhombic
