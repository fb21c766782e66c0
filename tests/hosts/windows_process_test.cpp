// The Windows process runner on a stand-in engine (tests/windows/stand_in_engine.cpp), under
// wine: how each kind of run ends, the Job that takes the program's children with it, the
// deadline, the file size limit, stopAll, the scratch folders and where programs are found.
#include "hosts/windows_process.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace rhombic {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path standIn = RHOMBIC_STAND_IN_ENGINE;

// Binary mode leaves "\r\n" as it stands in the file. A file that cannot be opened reads as an
// empty string, which the wait in the stopAll test relies on while a log does not exist yet.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowsProcessRunnerTest : public testing::Test {
protected:
    // A limit of 0 does not mean zero bytes: runs under it write their log and still end as
    // Exited.
    ProcessResult run(std::vector<std::string> arguments, std::chrono::milliseconds deadline = 60s,
                      std::uint64_t fileSizeLimit = 0) {
        return runner.run({standIn, std::move(arguments), folder->path(), "engine.log", deadline,
                           fileSizeLimit});
    }
    std::string log() const { return fileText(folder->file("engine.log")); }

    WindowsProcessRunner runner;
    // Made by the runner, so it must be declared after it: members are built in order of
    // declaration and destroyed in reverse, so the folder also goes while the runner still lives.
    std::unique_ptr<Scratch> folder = runner.scratch();
};

struct EndCase {
    const char* name;
    std::vector<std::string> arguments;
    ProcessEnd end;
    int status;
    const char* log;   // standard output, then standard error
};

TEST_F(WindowsProcessRunnerTest, EachEndWithItsStatusAndLog) {
    const std::vector<EndCase> cases = {
        {"exits 0", {"exit", "0"}, ProcessEnd::Exited, 0, "stand-in says\nexiting 0\n"},
        {"exits 3", {"exit", "3"}, ProcessEnd::Exited, 3, "stand-in says\nexiting 3\n"},
        {"exits -1, as nec2c does", {"exit", "-1"}, ProcessEnd::Exited, -1,
         "stand-in says\nexiting -1\n"},
        // each word back as it was given: blanks, quotes and backslashes survive the command line
        {"words quoted",
         {"echo", "a b", "say \"hi\"", "dir\\", "a dir\\", "", "\\\\server\\x y"},
         ProcessEnd::Exited, 0, "a b\nsay \"hi\"\ndir\\\na dir\\\n\n\\\\server\\x y\n"},
    };
    for (const EndCase& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one engine.log and the whole text is compared, so a run has to start its
        // log anew instead of adding to the last one.
        const ProcessResult result = run(each.arguments);
        EXPECT_EQ(result.end, each.end);
        // Windows keeps an exit code as an unsigned 32-bit number, so -1 is 0xFFFFFFFF there and
        // must come back as a signed int.
        EXPECT_EQ(result.status, each.status);
        // the C runtime's text mode gives "\r\n"; the stand-in's own line ends are "\n"
        std::string said = log();
        std::erase(said, '\r');
        EXPECT_EQ(said, each.log);
    }
}

TEST_F(WindowsProcessRunnerTest, FilesNamedRelativeToTheScratchFolder) {
    std::ofstream(folder->file("model.nec"), std::ios::binary) << "CM deck\nEN\n";
    const ProcessResult result = run({"copy", "model.nec", "model.out"});
    EXPECT_EQ(result.end, ProcessEnd::Exited);
    EXPECT_EQ(fileText(folder->file("model.out")), "CM deck\nEN\n");
}

TEST_F(WindowsProcessRunnerTest, AHangEndsAtItsDeadline) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run({"hang"}, 500ms).end, ProcessEnd::TimedOut);
    // 30 s leaves a slow machine ample room beyond the 500 ms deadline, yet lies under the
    // helper's 60 s default, so a run held to that one instead would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST_F(WindowsProcessRunnerTest, AChildLeftBehindDiesWithTheJob) {
    const ProcessResult result = run({"child", "child.pid"});
    EXPECT_EQ(result.end, ProcessEnd::Exited);
    EXPECT_EQ(result.status, 0);
    const DWORD pid = static_cast<DWORD>(std::stoul(fileText(folder->file("child.pid"))));
    const HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (child != nullptr) {   // none: already gone
        // A process handle is signalled once its process has ended; a child still running after 30
        // s gives WAIT_TIMEOUT instead.
        EXPECT_EQ(WaitForSingleObject(child, 30000), WAIT_OBJECT_0);
        CloseHandle(child);
    }
}

TEST_F(WindowsProcessRunnerTest, AFileOverTheLimitStopsTheRun) {
    EXPECT_EQ(run({"flood", "model.out"}, 60s, 1 << 20).end, ProcessEnd::TooLarge);
}

TEST_F(WindowsProcessRunnerTest, StopAllEndsTheRunsGoingOn) {
    // Sized before the threads start and never grown, so the references they capture stay valid.
    // Each thread writes only its own element, and the results are read after the joins, so no
    // lock is needed.
    std::vector<ProcessResult> results(3);
    std::vector<std::unique_ptr<Scratch>> folders;
    std::vector<std::thread> threads;
    for (ProcessResult& result : results) {
        folders.push_back(runner.scratch());
        threads.emplace_back([this, &result, at = folders.back()->path()] {
            result = runner.run({standIn, {"hang"}, at, "engine.log", 60s, 0});
        });
    }
    // each is known to the runner once it runs, and so once it has said so in its log
    const auto until = std::chrono::steady_clock::now() + 60s;
    for (const auto& each : folders) {
        // The three folders share one limit of 60 s, so a run that never logs delays the test but
        // cannot hang it.
        while (fileText(each->file("engine.log")).empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(10ms);
        }
    }
    runner.stopAll();
    for (std::thread& thread : threads) thread.join();
    for (const ProcessResult& result : results) EXPECT_EQ(result.end, ProcessEnd::Stopped);
    EXPECT_EQ(run({"exit", "0"}).end, ProcessEnd::Exited);   // later runs start as usual
}

TEST_F(WindowsProcessRunnerTest, NoSuchProgramIsMissing) {
    const ProcessResult result = runner.run(
        {folder->file("none.exe"), {}, folder->path(), "engine.log", 60s, 0});
    EXPECT_EQ(result.end, ProcessEnd::Missing);
}

TEST_F(WindowsProcessRunnerTest, ScratchFoldersUnderTheTemporaryFolderGoWithTheirFiles) {
    std::filesystem::path made;
    {
        const std::unique_ptr<Scratch> other = runner.scratch();
        made = other->path();
        // (temp_directory_path ends in a separator)
        EXPECT_EQ(made.parent_path(), (std::filesystem::temp_directory_path() / "x").parent_path());
        EXPECT_EQ(made.filename().string().rfind("rhombic-", 0), 0U);
        EXPECT_NE(made, folder->path());
        // With a file inside, the folder can only go if its contents are removed too. The
        // temporary stream closes at the end of this statement, before the folder is dropped.
        std::ofstream(other->file("model.out")) << "output";
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST_F(WindowsProcessRunnerTest, ProgramsFoundBesideTheExecutableThenOnPath) {
    // the stand-in sits beside the test program
    std::wstring self(MAX_PATH * 4, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const std::filesystem::path name = standIn.stem();
    // With an empty first argument the second name is looked for. It is a stem, so the search has
    // to add ".exe" itself.
    const auto found = runner.findProgram("", name.string());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, std::filesystem::path(self).parent_path() / standIn.filename());
    EXPECT_TRUE(runner.findProgram(name.string() + ".exe", "nec2c").has_value());
    EXPECT_TRUE(runner.findProgram(standIn.string(), "nec2c").has_value());
    EXPECT_FALSE(runner.findProgram((folder->path() / "none").string(), "nec2c").has_value());
    EXPECT_FALSE(runner.findProgram("no-such-engine", "nec2c").has_value());
    // on PATH, given without its .exe
    std::filesystem::copy_file(standIn, folder->file("engine-on-path.exe"));
    const wchar_t* pathBefore = _wgetenv(L"PATH");
    const std::wstring before = pathBefore != nullptr ? pathBefore : L"";
    // This changes the environment Windows holds for the process, not the C runtime's copy that
    // _wgetenv reads, so the search must ask Windows for PATH to find the folder.
    SetEnvironmentVariableW(L"PATH", folder->path().c_str());
    const auto onPath = runner.findProgram("engine-on-path", "nec2c");
    // Put back before the assertion below, since a failed ASSERT leaves the test at once and later
    // tests would run with the changed PATH.
    SetEnvironmentVariableW(L"PATH", before.c_str());
    ASSERT_TRUE(onPath.has_value());
    EXPECT_EQ(*onPath, folder->file("engine-on-path.exe"));
}

TEST_F(WindowsProcessRunnerTest, MemoryAvailableIsTold) {
    const std::optional<std::uint64_t> bytes = runner.memoryAvailableBytes();
    ASSERT_TRUE(bytes.has_value());
    // A floor of 16 MiB, as the true amount varies by machine. It still catches a wrong unit: 8
    // GiB told in KiB would be 8388608, below the 16777216 asked for.
    EXPECT_GT(*bytes, 16U << 20);
}

}  // namespace
}  // namespace rhombic
