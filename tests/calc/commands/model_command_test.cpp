// model, pattern and optimize without an engine that works: one line, a status of its own,
// nothing left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/texts.hpp"
#include "export/calculation.hpp"
#include "export/records.hpp"
#include "export/units.hpp"
#include "support/calc_lines.hpp"
#include "support/case_name.hpp"
#include "support/process_state.hpp"
#include "support/scripted_run.hpp"
#include "support/temporary_path.hpp"
#include "support/tool_run.hpp"

namespace rhombic {
namespace {

// Uses a site the design does not fit, so that the order of the two messages shows: the design and
// its warning come before the search for the engine.
TEST(CalcModel, WithoutAnEngineOneLineSaysHowToInstallIt) {
    const CalcRun run = runCalc({"rhombic-calc", "model", "--frequency", "14.2", "--max-width",
                                 "60", "--max-length", "50"});
    // Status 3 means that there is no engine to run; an engine that ran and failed gives 4, as the
    // cases below show.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "rhombic-calc: model: warning: the design does not fit the site: too wide, "
              "74.916466 m where the site allows 60 m\n"
              "rhombic-calc: model: the NEC-2 engine nec2c is not found; " +
                  std::string(engineRemedy) + "\n");
}

// model, pattern and optimize on an engine that is missing, fails, is killed, writes nothing
// or what is not nec2c's output, hangs past --engine-timeout, or leaves a child running (the
// stand-in tests/hosts/fake_engine.sh): one line on standard error, the status of its own,
// nothing on standard output, no file left in TMPDIR, no child of the stand-in alive.
struct EngineCase {
    std::string_view name;
    std::string engine;   // --engine
    std::string does;     // what the stand-in does
    // The tool's own exit status, not the engine's.
    int status;
    // A part of the message. Where it ends in a line end, nothing may follow it on the line.
    std::string_view said;
};

void PrintTo(const EngineCase& c, std::ostream* out) { *out << c.name; }

class CalcModelOnABrokenEngine : public testing::TestWithParam<EngineCase> {};

// Runs each of the three commands against the case's engine in a temporary directory of its own,
// then checks the streams, the directory and the processes left over.
TEST_P(CalcModelOnABrokenEngine, SaysSoInOneLineAndLeavesNoFile) {
#ifdef _WIN32
    GTEST_SKIP() << "the stand-in engines are shell scripts: the Linux build runs these";
#endif
    const EngineCase& c = GetParam();
    for (const std::string command : {"model", "pattern", "optimize"}) {
        SCOPED_TRACE(command);
        const std::filesystem::path temporary =
            privateTemporaryPath("rhombic-engine-" + std::string(c.name));
        // Beside the directory, not in it: the list of process ids would otherwise make the
        // is_empty check fail.
        const std::filesystem::path children = temporary.string() + ".children";
        // What a broken-off run left behind must go first, or old files and old process ids would
        // be blamed on this one.
        std::filesystem::remove_all(temporary);
        std::filesystem::remove(children);
        std::filesystem::create_directories(temporary);
        // The one-second limit keeps the hanging cases short; the others get it too and should end
        // before it.
        std::vector<std::string> arguments{command, "--frequency", "14.2", "--max-width", "150",
                                           "--max-length", "400", "--engine", c.engine,
                                           "--engine-timeout", "1"};
        // With eight jobs several engines can fail at about the same time, and still only one line
        // may be printed.
        if (command == "optimize") arguments.insert(arguments.end(), {"--jobs", "8"});
        // TMPDIR sends the tool's working files to the watched directory. The FAKE_ENGINE
        // variables tell the script how to misbehave and where to note its child.
        const ToolRun run = runTool(calcPath(), arguments,
                                    {"PATH=/usr/bin:/bin", "TMPDIR=" + temporary.string(),
                                     "FAKE_ENGINE_DOES=" + c.does,
                                     "FAKE_ENGINE_CHILD=" + children.string()});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // rfind from position 0 can match only at the start, so this tests how the line begins.
        EXPECT_EQ(run.err.rfind("rhombic-calc: " + command + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
        // In cases that start no child the file is absent, the first read fails and the loop does
        // not run.
        std::ifstream started(children);
        for (std::string pid; started >> pid;) EXPECT_TRUE(processEnds(pid)) << "the child " << pid;
        std::filesystem::remove_all(temporary);
        std::filesystem::remove(children);
    }
}

// Fails has the script exit with 3, yet the tool must return 4, because its own 3 means a missing
// engine. Its message carries the last lines of the engine's error output, joined by semicolons.
// LeavesAChild expects the unreadable-output message, not the timeout: the engine itself has
// ended, and the child it left must not keep the tool waiting.
INSTANTIATE_TEST_SUITE_P(
    EachWayItGoesWrong, CalcModelOnABrokenEngine,
    testing::Values(
        EngineCase{"Missing", "/nonexistent/nec2c", "", 3, "not found"},
        EngineCase{"Fails", RHOMBIC_FAKE_ENGINE, "fail", 4,
                   "fake_engine.sh exited with status 3: progress line 6; progress line 7; "
                   "progress line 8; deck error at card 3\n"},
        EngineCase{"Killed", RHOMBIC_FAKE_ENGINE, "kill", 4, "killed by signal 9\n"},
        EngineCase{"WritesNothing", RHOMBIC_FAKE_ENGINE, "nothing", 4, "wrote no output\n"},
        EngineCase{"WritesWhatIsNotItsOutput", RHOMBIC_FAKE_ENGINE, "garbage", 4,
                   "the engine's output could not be read: "},
        EngineCase{"Hangs", RHOMBIC_FAKE_ENGINE, "hang", 4, "past the engine timeout of 1 s"},
        EngineCase{"HangsWithAChild", RHOMBIC_FAKE_ENGINE, "child", 4,
                   "past the engine timeout of 1 s"},
        EngineCase{"LeavesAChild", RHOMBIC_FAKE_ENGINE, "leave", 4,
                   "the engine's output could not be read: "}),
    caseName<EngineCase>);

}  // namespace
}  // namespace rhombic
