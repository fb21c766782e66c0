// Running an executable under test: posix_spawnp, both streams into temporary files.
#include "support/tool_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Starts an executable with its output and error streams sent to two temporary files, waits for it
// to end, then reads both files back. Files, unlike pipes, cannot fill up and block the child
// while the parent only waits. The temporaries live until the result has been filled, and are
// removed on every way out of the run, a throw included.
extern char** environ;

namespace rhombic {
namespace {

// A temporary file, removed when this goes.
class TemporaryFile {
public:
    TemporaryFile() {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base != nullptr ? base : "/tmp") + "/rhombic-tool-XXXXXX";
        // mkstemp writes the chosen name over the X's in place, so path_ holds the real name from
        // here on. Only the name is needed: the child opens the file itself.
        const int fd = mkstemp(path_.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
    }
    ~TemporaryFile() { std::remove(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// The pointers lead into the strings of `words`, so that vector must stay alive and unchanged
// while they are used. The null at the end is what marks the end of argv and envp.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    for (std::string& word : words) result.push_back(word.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
    TemporaryFile out;
    TemporaryFile err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // No O_CREAT, since mkstemp already made the file; the mode is therefore 0.
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = environment;
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(variables);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(),
                                     environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    // A signal can interrupt the wait, which then gives -1 and is tried again.
    while (waitpid(child, &status, 0) < 0) {
    }
    ToolRun run;
    // exit(3) gives 3; a child killed by a signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.contents();
    run.err = err.contents();
    return run;
}

const std::string& calcPath() {
    static const std::string path = RHOMBIC_CALC_PATH;
    return path;
}

}  // namespace rhombic
