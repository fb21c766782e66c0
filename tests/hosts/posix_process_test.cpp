// The POSIX runner and nec2c's Engine on it, on a stand-in shell script
// (tests/hosts/fake_engine.sh) that writes its output, fails, is killed, writes nothing or
// too much, hangs, or starts a child; no nec2c needed.
#include "hosts/posix_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/nec_engine.hpp"
#include "support/process_state.hpp"

namespace rhombic {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path fakeEngine = RHOMBIC_FAKE_ENGINE;

// TMPDIR set to a fresh folder for the scope, put back after it.
class TemporaryFolderSet {
public:
    explicit TemporaryFolderSet(const std::string& name)
        : path_(std::filesystem::path(testing::TempDir()) / name) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~TemporaryFolderSet() {
        if (old_) {
            setenv("TMPDIR", old_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::filesystem::remove_all(path_);
    }
    TemporaryFolderSet(const TemporaryFolderSet&) = delete;
    TemporaryFolderSet& operator=(const TemporaryFolderSet&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> old_;
};

// Until `pid` is gone, for a few seconds at most (a killed process is reaped by its parent
// or by init soon after): whether it went.
bool processEnds(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    const std::string name = std::to_string(pid);
    while (processRuns(name) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    return !processRuns(name);
}

pid_t pidIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Each way it ends, its outcome and what it said, nothing left in the temporary folder, and
// no child of the stand-in left running.
TEST(PosixProcess, OutcomeOfEachWayTheEngineEnds) {
    const TemporaryFolderSet temporary("rhombic-engine-outcomes");
    PosixProcessRunner runner;
    EXPECT_EQ(runner.scratch()->path().parent_path(), temporary.path());   // where runs go
    NecEngine engine(runner, fakeEngine, {300ms, 1024 * 1024});
    const std::filesystem::path childFile = temporary.path().parent_path() / "rhombic-engine-child.pid";
    setenv("FAKE_ENGINE_CHILD", childFile.c_str(), 1);
    struct Case {
        std::string_view deck;
        EngineOutcome outcome;
        std::string_view found;   // in the text, or in the message
    };
    const Case cases[] = {
        {"write\nEN\n", EngineOutcome::Done, "FAKE OUTPUT\nwrite\nEN\n"},
        {"fail\n", EngineOutcome::Failed,
         "exited with status 3: progress line 6; progress line 7; progress line 8; deck error at card 3"},
        {"kill\n", EngineOutcome::Failed, "killed by signal 9"},
        {"nothing\n", EngineOutcome::Failed, "wrote no output"},
        {"hang\n", EngineOutcome::TimedOut, "ran past the engine timeout of 0.3 s"},
        {"child\n", EngineOutcome::TimedOut, "--engine-timeout SECONDS"},
        {"flood\n", EngineOutcome::TooLarge, "more than the 1 MB of output the program reads"},
        {"leave\n", EngineOutcome::Done, "FAKE OUTPUT"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.deck);
        std::filesystem::remove(childFile);
        const EngineResult result = engine.run(test.deck);
        EXPECT_EQ(result.outcome, test.outcome);
        const std::string& seen = result.outcome == EngineOutcome::Done ? result.text : result.message;
        EXPECT_NE(seen.find(test.found), std::string::npos) << seen;
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
        if (std::filesystem::exists(childFile)) {   // the child it left dies with its group
            EXPECT_TRUE(processEnds(pidIn(childFile)));
        }
    }
    unsetenv("FAKE_ENGINE_CHILD");
    std::filesystem::remove(childFile);
}

// The stand-in's child of a run that timed out dies with it: the whole group is killed.
TEST(PosixProcess, TheGroupDiesWithTheEngine) {
    const TemporaryFolderSet temporary("rhombic-engine-group");
    PosixProcessRunner runner;
    const std::unique_ptr<Scratch> folder = runner.scratch();
    std::ofstream(folder->file("model.nec")) << "child\n";
    const ProcessResult ran = runner.run(
        {fakeEngine, {"-i", "model.nec", "-o", "model.out"}, folder->path(), "engine.log", 500ms, 0});
    EXPECT_EQ(ran.end, ProcessEnd::TimedOut);
    const pid_t child = pidIn(folder->file("child.pid"));
    ASSERT_GT(child, 0);
    EXPECT_TRUE(processEnds(child));
}

// A file of the run that grows past the limit by a process the limit set on the engine does
// not hold (one it started before the limit came, here the test itself) is seen too: the run
// is stopped as too large, well before its deadline.
TEST(PosixProcess, AFileOverTheLimitStopsTheRun) {
    const TemporaryFolderSet temporary("rhombic-engine-file-limit");
    PosixProcessRunner runner;
    const std::unique_ptr<Scratch> folder = runner.scratch();
    std::ofstream(folder->file("model.nec")) << "hang\n";
    ProcessResult ran;
    std::thread run([&] {
        ran = runner.run({fakeEngine, {"-i", "model.nec", "-o", "model.out"}, folder->path(),
                          "engine.log", 20s, 1024 * 1024});
    });
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(folder->file("model.out")) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    const auto grown = std::chrono::steady_clock::now();
    std::ofstream(folder->file("grown.out")) << std::string(2 * 1024 * 1024, 'x');
    run.join();
    EXPECT_EQ(ran.end, ProcessEnd::TooLarge);
    EXPECT_LT(std::chrono::steady_clock::now() - grown, 10s);
}

TEST(PosixProcess, MissingEngineIsItsOwnOutcome) {
    const TemporaryFolderSet temporary("rhombic-engine-missing");
    PosixProcessRunner runner;
    EXPECT_EQ(NecEngine(runner, "/nonexistent/nec2c").run("write\n").outcome, EngineOutcome::Missing);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    EXPECT_EQ(runner.findProgram("/nonexistent/nec2c", "nec2c"), std::nullopt);
    EXPECT_EQ(runner.findProgram("", "surely-no-such-engine-here"), std::nullopt);
    EXPECT_EQ(runner.findProgram(fakeEngine.string(), "nec2c"), fakeEngine);
    EXPECT_EQ(runner.findProgram("sh", "nec2c").value_or("").filename(), "sh");   // on PATH
}

// The engine gets names relative to its folder, so a temporary folder of any length works.
TEST(PosixProcess, LongTemporaryFolder) {
    const TemporaryFolderSet temporary(std::string(200 - testing::TempDir().size(), 'd'));
    ASSERT_GE(temporary.path().string().size(), 200u);
    PosixProcessRunner runner;
    const EngineResult result = NecEngine(runner, fakeEngine).run("write\nEN\n");
    EXPECT_EQ(result.outcome, EngineOutcome::Done) << result.message;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// stopAll from another thread ends the runs going on as Stopped; later runs run as usual.
TEST(PosixProcess, StopAllEndsTheRunsGoingOn) {
    const TemporaryFolderSet temporary("rhombic-engine-stop");
    PosixProcessRunner runner;
    NecEngine engine(runner, fakeEngine);
    EngineResult stopped;
    std::thread run([&] { stopped = engine.run("hang\n"); });
    // until the stand-in runs: its folder holds its output
    const auto until = std::chrono::steady_clock::now() + 20s;
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < until) {
        for (const auto& entry : std::filesystem::directory_iterator(temporary.path())) {
            started = started || std::filesystem::exists(entry.path() / "model.out");
        }
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(started);
    runner.stopAll();
    run.join();
    EXPECT_EQ(stopped.outcome, EngineOutcome::Stopped) << stopped.message;
    EXPECT_EQ(engine.run("write\n").outcome, EngineOutcome::Done);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// The runner's handlers are there while it lives, and those before it are back after it.
TEST(PosixProcess, SignalHandlersPutBack) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signalNumber);
        const auto found = signal(signalNumber, SIG_DFL);   // as a shell may leave it ignored
        struct sigaction before {};
        sigaction(signalNumber, nullptr, &before);
        struct sigaction during {};
        {
            PosixProcessRunner runner;
            sigaction(signalNumber, nullptr, &during);
        }
        struct sigaction after {};
        sigaction(signalNumber, nullptr, &after);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
        signal(signalNumber, found);
    }
    // one ignored from the start (nohup, a shell's background job) stays ignored
    const auto found = signal(SIGHUP, SIG_IGN);
    {
        PosixProcessRunner runner;
        struct sigaction during {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
    }
    signal(SIGHUP, found);
}

TEST(PosixProcess, LogAsOneLine) {
    struct Case {
        std::string_view log;
        std::string_view line;
    };
    const std::string longLog(300, 'x');
    const std::string longLine = "..." + std::string(197, 'x');
    const Case cases[] = {
        {"", ""},
        {"deck error at card 3\n", "deck error at card 3"},
        {"  bad card\r\n\n   at 3 \n\n", "bad card; at 3"},
        {"tab\there\x1b[0m", "tab here [0m"},
        {"1\n2\n3\n4\n5\n6\n", "3; 4; 5; 6"},   // the last lines only
        {longLog, longLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        EXPECT_EQ(logLine(c.log), c.line);
    }
}

TEST(PosixProcess, ScratchRemovedWithItsFilesAtTheEndOfItsScope) {
    PosixProcessRunner runner;
    std::filesystem::path kept;
    {
        const std::unique_ptr<Scratch> folder = runner.scratch();
        kept = folder->path();
        std::ofstream(folder->file("model.nec")) << "EN\n";
        EXPECT_TRUE(std::filesystem::is_directory(kept));
        EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// A process running the engine gets a stop signal: the engine and its child are stopped, the
// folder is gone, and the process ends by that signal.
TEST(PosixProcess, EveryStopSignalEndsTheRunAndRemovesTheFolder) {
    const TemporaryFolderSet temporary("rhombic-engine-signals");
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signalNumber);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};   // SIGQUIT's end writes no core file
            setrlimit(RLIMIT_CORE, &noCore);
            signal(signalNumber, SIG_DFL);   // a signal ignored from the start stays ignored
            PosixProcessRunner runner;
            NecEngine(runner, fakeEngine).run("child\n");
            _exit(0);
        }
        // until the stand-in's child runs: its pid stands in the folder
        std::filesystem::path pidFile;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (pidFile.empty() && std::chrono::steady_clock::now() < until) {
            for (const auto& entry : std::filesystem::directory_iterator(temporary.path())) {
                if (std::filesystem::exists(entry.path() / "model.out")) pidFile = entry.path() / "child.pid";
            }
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_FALSE(pidFile.empty());
        const pid_t engineChild = pidIn(pidFile);
        kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signalNumber);
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
        EXPECT_TRUE(processEnds(engineChild));
    }
}

}  // namespace
}  // namespace rhombic
