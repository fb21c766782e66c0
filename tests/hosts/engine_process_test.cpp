// The engine's process on a stand-in shell script (tests/hosts/fake_engine.sh) that writes
// its output, fails, is killed, writes nothing or hangs; no nec2c needed.
#include "hosts/engine_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "model/nec_process_engine.hpp"

namespace rhombic {
namespace {

const std::filesystem::path fakeEngine = RHOMBIC_FAKE_ENGINE;

// TMPDIR set to a fresh folder for the scope, put back after it.
class TemporaryFolderSet {
public:
    explicit TemporaryFolderSet(const std::string& name)
        : path_(std::filesystem::path(testing::TempDir()) / name) {
        // Copied into a string, since the setenv below may invalidate what getenv points to. If
        // TMPDIR was not set, old_ stays empty and the destructor unsets it again.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        // Clears what an interrupted earlier run may have left under this name; the tests need the
        // folder to start empty.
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
    // A copy would restore TMPDIR and delete the folder a second time, at the end of its own
    // scope.
    TemporaryFolderSet(const TemporaryFolderSet&) = delete;
    TemporaryFolderSet& operator=(const TemporaryFolderSet&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> old_;
};

// Each way it ends, its outcome and what it said, and nothing left in the temporary folder.
TEST(EngineProcess, OutcomeOfEachWayTheEngineEnds) {
    const TemporaryFolderSet temporary("rhombic-engine-outcomes");
    // Shows that runs really use this folder; otherwise the emptiness checks below would prove
    // nothing. The unnamed ScratchFolder ends with this statement, so it does not disturb them.
    EXPECT_EQ(ScratchFolder().path().parent_path(), temporary.path());   // where runs go
    NecProcessEngine engine(fakeEngine);
    struct Case {
        std::string_view deck;
        EngineOutcome outcome;
        std::string_view found;   // in the text, or in the message
    };
    const Case cases[] = {
        {"write\nEN\n", EngineOutcome::Done, "FAKE OUTPUT\nwrite\nEN\n"},
        {"fail\n", EngineOutcome::Failed, "exited with status 3: deck error at card 3"},
        {"kill\n", EngineOutcome::Failed, "killed by signal 9"},
        {"nothing\n", EngineOutcome::Failed, "wrote no output"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.deck);
        const EngineResult result = engine.run(test.deck);
        EXPECT_EQ(result.outcome, test.outcome);
        // Done has its output in text, the other outcomes their reason in message, so the search
        // follows the outcome that actually came.
        const std::string& seen = result.outcome == EngineOutcome::Done ? result.text : result.message;
        EXPECT_NE(seen.find(test.found), std::string::npos) << seen;
        // Checked inside the loop, so that a leftover is reported with the deck that caused it.
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    }
}

TEST(EngineProcess, MissingEngineIsItsOwnOutcome) {
    const TemporaryFolderSet temporary("rhombic-engine-missing");
    EXPECT_EQ(NecProcessEngine("/nonexistent/nec2c").run("write\n").outcome, EngineOutcome::Missing);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    // Where nec2c is installed, this also requires that a wrong path is not quietly replaced by
    // the second argument.
    EXPECT_EQ(findEngine("/nonexistent/nec2c", "nec2c"), std::nullopt);
    EXPECT_EQ(findEngine("", "surely-no-such-engine-here"), std::nullopt);
    EXPECT_EQ(findEngine(fakeEngine.string(), "nec2c"), fakeEngine);
    // Only the file name is compared, as the folder holding sh differs between systems. If nothing
    // is found, value_or gives an empty path and the check simply fails.
    EXPECT_EQ(findEngine("sh", "nec2c").value_or("").filename(), "sh");   // a bare name on PATH
}

TEST(EngineProcess, LogAsOneLine) {
    struct Case {
        std::string_view log;
        std::string_view line;
    };
    // Both long strings must outlive cases, which holds only views of them.
    const std::string longLog(300, 'x');
    // A log of 300 characters is cut to 200: its first 197 and three dots.
    const std::string longLine = std::string(197, 'x') + "...";
    // Lines are trimmed, blank ones dropped and the rest joined with "; ". A tab or an escape
    // character turns into a space, while the printable "[0m" after it stays.
    const Case cases[] = {
        {"", ""},
        {"deck error at card 3\n", "deck error at card 3"},
        {"  bad card\r\n\n   at 3 \n\n", "bad card; at 3"},
        {"tab\there\x1b[0m", "tab here [0m"},
        {longLog, longLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        EXPECT_EQ(logLine(c.log), c.line);
    }
}

TEST(ScratchFolder, RemovedWithItsFilesAtTheEndOfItsScope) {
    std::filesystem::path kept;
    {
        ScratchFolder folder;
        kept = folder.path();
        std::ofstream(folder.file("model.nec")) << "EN\n";
        // Created through path() and not file(), so the removal has to cover files the
        // ScratchFolder never named.
        std::ofstream(folder.path() / "unregistered.txt") << "made by the engine\n";
        EXPECT_TRUE(std::filesystem::is_directory(kept));
        // The owner alone has access (0700). The mask drops the set-id and sticky bits, which are
        // not the point here.
        EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// A process running the engine in a scratch folder gets SIGTERM (or SIGINT): the engine is
// stopped, the folder is gone, and the process ends by that signal.
TEST(ScratchFolder, RemovedWhenASignalEndsTheRun) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        // The child makes the folder after the fork, so its name has to reach the parent through a
        // pipe.
        int path[2];
        ASSERT_EQ(pipe(path), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(path[0]);
            // Comes before the folder is made: the other way round, a signal between the two lines
            // could end the child and leave the folder behind.
            removeScratchOnSignals();
            ScratchFolder folder;
            // The line feed tells the parent's read loop where the name ends.
            const std::string name = folder.path().string() + "\n";
            if (write(path[1], name.data(), name.size()) < 0) _exit(2);
            const std::filesystem::path deck = folder.file("model.nec");
            std::ofstream(deck) << "hang\n";
            const std::string arguments[] = {"-i", deck.string(), "-o",
                                             folder.file("model.out").string()};
            runEngine(fakeEngine, arguments, folder.path(), folder.file("engine.log"));
            // Reached only if the run returns, and then the parent's WIFSIGNALED check fails.
            // _exit skips the exit handlers and buffered output copied from the test process.
            _exit(0);
        }
        // While the parent held its own write end open, a child that died before writing would
        // leave the read loop waiting for ever.
        close(path[1]);
        std::string folder;
        char byte = 0;
        while (read(path[0], &byte, 1) == 1 && byte != '\n') folder += byte;
        close(path[0]);
        // Waits until the stand-in has started (it writes its output file first).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(folder + "/model.out") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The loop also ends at its deadline, so the file is checked again: the signal must arrive
        // while the engine runs.
        ASSERT_TRUE(std::filesystem::exists(folder + "/model.out"));
        kill(child, signalNumber);
        int status = 0;
        // Reaps the child and also sets the order: the folder can be checked only once the child
        // has ended.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        // WTERMSIG has a meaning only after an end by signal; otherwise 0 stands in, which matches
        // neither signal.
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signalNumber);
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

}  // namespace
}  // namespace rhombic
