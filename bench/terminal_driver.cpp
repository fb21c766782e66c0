// The terminal bench: runs the built calculator and the raw-mode floor program side by side,
// each on a pseudo-terminal of 25x80, types at them and reports what the user would feel:
// time to the first screen, key-echo latency, bytes per echo and per screen, CPU and wake-ups
// while idle, resident memory over many calculations, write calls and bytes of one calculation
// typed key by key. Figures only: it never passes or fails on them, and exits non-zero only
// when a program could not be driven at all.
//
//   rhombic_terminal_bench --program build/default/rhombic --floor .../rhombic_terminal_floor
//                          [--quick]
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_buffer.hpp"
#include "support/vt_replay.hpp"

namespace terminal_bench {
namespace {

using rhombic::ByteCounts;
using rhombic::VtReplay;

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;
using Milliseconds = std::chrono::duration<double, std::milli>;
using namespace std::chrono_literals;

constexpr auto stepLimit = 20s;       // the longest any one step may take before we give up
constexpr auto quietAfterEcho = 10ms;  // an echo is complete when nothing more comes for this long
constexpr auto quietAfterScreen = 50ms;

// The calculator's texts that tell which screen stands.
constexpr std::string_view terminateQuestion =
    "Do you want to terminate the end of antenna < Y / N >";
constexpr std::string_view frequencyPrompt = "What frequensy in MHz do you want to use? ";
constexpr std::string_view widthPrompt = "What is the maximum with in meters? ";
constexpr std::string_view lengthPrompt = "What is the maximum length in meters? ";
constexpr int entryColumn = 10 + static_cast<int>(frequencyPrompt.size());   // 52

struct DriveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// CPU time, context switches, memory and writes of a process, from /proc.
struct ProcessSample {
    double cpuMs = 0;
    long voluntarySwitches = 0;
    long involuntarySwitches = 0;
    long rssKb = 0;
    long hwmKb = 0;
    long writeCalls = 0;     // write() and its kin, from the start of the process
    long writtenBytes = 0;
};

// Each "key: value" line of a /proc file, the key with its colon.
void readFields(const std::string& path, const std::function<void(std::string_view, long)>& take) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        fields >> key >> value;
        take(key, value);
    }
}

ProcessSample sampleProcess(pid_t pid) {
    ProcessSample sample;
    const std::string base = "/proc/" + std::to_string(pid);
    if (std::ifstream schedstat(base + "/schedstat"); schedstat) {
        double runNs = 0;
        schedstat >> runNs;   // time on the CPU, in nanoseconds
        sample.cpuMs = runNs / 1e6;
    } else if (std::ifstream stat(base + "/stat"); stat) {
        // Without schedstat: user and system time in clock ticks, fields 14 and 15.
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int index = 3; fields >> field && index <= 15; ++index) {
            if (index >= 14) ticks += std::stod(field);
        }
        sample.cpuMs = ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    readFields(base + "/status", [&](std::string_view key, long value) {
        if (key == "voluntary_ctxt_switches:") sample.voluntarySwitches = value;
        if (key == "nonvoluntary_ctxt_switches:") sample.involuntarySwitches = value;
        if (key == "VmRSS:") sample.rssKb = value;
        if (key == "VmHWM:") sample.hwmKb = value;
    });
    readFields(base + "/io", [&](std::string_view key, long value) {
        if (key == "syscw:") sample.writeCalls = value;
        if (key == "wchar:") sample.writtenBytes = value;
    });
    return sample;
}

// One program on its own pseudo-terminal, its output applied to a VtReplay as it arrives.
class PtyProcess {
public:
    explicit PtyProcess(const std::string& path) {
        winsize size{};
        size.ws_row = rhombic::screenRows;
        size.ws_col = rhombic::screenColumns;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw DriveError("forkpty failed");
        if (pid_ == 0) {
            ::setenv("TERM", "xterm", 1);
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~PtyProcess() {
        if (master_ >= 0) ::close(master_);
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    pid_t pid() const { return pid_; }
    VtReplay& screen() { return screen_; }
    bool ended() const { return ended_; }

    void send(std::string_view keys) {
        while (!keys.empty()) {
            const ssize_t written = ::write(master_, keys.data(), keys.size());
            if (written <= 0) throw DriveError("the program's terminal took no keys");
            keys.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Applies output until `done` holds; false when the limit passed or the program ended.
    bool readUntil(const std::function<bool()>& done, Clock::duration limit = stepLimit) {
        const Clock::time_point end = Clock::now() + limit;
        while (!done()) {
            const Clock::time_point now = Clock::now();
            if (now >= end || !readOnce(end - now)) return done();
        }
        return true;
    }

    // Applies output until nothing has come for `quiet`.
    void drain(Clock::duration quiet) {
        while (readOnce(quiet, true)) {
        }
    }

    // Waits for the program to end by itself; gives its exit status, or -1 past the limit.
    int waitForEnd(Clock::duration limit = stepLimit) {
        readUntil([this] { return ended_; }, limit);
        if (!ended_) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // One wait for output of at most `limit`; false on a timeout (when `stopOnQuiet`) or at
    // the end of the program's output.
    bool readOnce(Clock::duration limit, bool stopOnQuiet = false) {
        if (ended_) return false;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(limit);
        timespec wait{static_cast<time_t>(nanoseconds.count() / 1000000000),
                      static_cast<long>(nanoseconds.count() % 1000000000)};
        pollfd output{master_, POLLIN, 0};
        const int ready = ::ppoll(&output, 1, &wait, nullptr);
        if (ready == 0) return !stopOnQuiet;
        if (ready < 0) return true;
        char buffer[65536];
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) {   // EIO: the program and every holder of its terminal are gone
            ended_ = true;
            return false;
        }
        screen_.apply(std::string_view(buffer, static_cast<std::size_t>(count)));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool reaped_ = false;
    VtReplay screen_{VtReplay::Window{rhombic::screenRows, rhombic::screenColumns, true}};
};

void require(bool reached, const std::string& what) {
    if (!reached) throw DriveError("gave up waiting for " + what);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

double mean(const std::vector<double>& values) {
    double total = 0;
    for (const double value : values) total += value;
    return values.empty() ? 0 : total / static_cast<double>(values.size());
}

struct Options {
    std::string program;
    std::string floor;
    int launches = 20;
    int echoDigits = 200;
    Clock::duration idle = 10s;
    int firstCheckpoint = 100;
    int lastCheckpoint = 10000;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--program" && hasValue) {
            options.program = argv[++i];
        } else if (argument == "--floor" && hasValue) {
            options.floor = argv[++i];
        } else if (argument == "--quick") {
            options.launches = 3;
            options.echoDigits = 50;
            options.idle = 1s;
            options.firstCheckpoint = 10;
            options.lastCheckpoint = 100;
        } else if (argument == "--calculations" && hasValue) {
            options.lastCheckpoint = std::max(std::atoi(argv[++i]), options.firstCheckpoint);
        } else {
            throw DriveError("usage: rhombic_terminal_bench --program PATH --floor PATH "
                             "[--quick] [--calculations N]");
        }
    }
    if (options.program.empty() || options.floor.empty()) throw DriveError("--program and --floor are needed");
    return options;
}

void printRow(std::string_view what, const std::string& program, const std::string& floor,
              std::string_view target) {
    std::printf("%-40s %14s %10s   %s\n", std::string(what).c_str(), program.c_str(),
                floor.empty() ? "-" : floor.c_str(), std::string(target).c_str());
}

std::string number(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// For each row the characters from its first to its last non-blank cell, added up: what a
// writer that skips only leading and trailing blanks must send; and how many rows hold any.
struct TextOnScreen {
    std::size_t characters = 0;
    int rows = 0;
};

TextOnScreen textOnScreen(const VtReplay& screen) {
    TextOnScreen text;
    for (int row = 1; row <= rhombic::screenRows; ++row) {
        const std::string line = screen.rowText(row);
        if (line.empty()) continue;
        text.characters += line.size() - line.find_first_not_of(' ');
        ++text.rows;
    }
    return text;
}

// The bytes that drew a screen, beside what the screen holds when they are applied.
void printScreenBytes(std::string_view name, const VtReplay& screen) {
    const ByteCounts& counts = screen.counts();
    const TextOnScreen text = textOnScreen(screen);
    printRow(std::string(name) + ", bytes", std::to_string(counts.bytes), "",
             "<= " + std::to_string(text.characters) + " characters on " +
                 std::to_string(text.rows) + " rows + cursor moves");
    printRow("  characters / sequences / their bytes",
             std::to_string(counts.printable) + " / " + std::to_string(counts.escapeSequences) +
                 " / " + std::to_string(counts.escapeBytes),
             "", std::to_string(counts.cursorMoves) + " of the sequences move the cursor");
}

bool startScreenShown(VtReplay& screen) { return screen.shows(5, 10, terminateQuestion); }

// 1. Time from the start of the process to its first full screen, the median of a few runs.
void measureFirstScreen(const Options& options) {
    std::vector<double> programMs;
    std::vector<double> floorMs;
    std::optional<VtReplay> firstScreen;
    for (int launch = 0; launch < options.launches; ++launch) {
        {
            const Clock::time_point start = Clock::now();
            PtyProcess program(options.program);
            require(program.readUntil([&] { return startScreenShown(program.screen()); }),
                    "the start screen");
            programMs.push_back(Milliseconds(Clock::now() - start).count());
            program.drain(quietAfterScreen);
            if (launch == 0) firstScreen = program.screen();
        }
        {
            const Clock::time_point start = Clock::now();
            PtyProcess floor(options.floor);
            require(floor.readUntil([&] { return floor.screen().printed() == "ready"; }),
                    "the floor to say ready");
            floorMs.push_back(Milliseconds(Clock::now() - start).count());
        }
    }
    printRow("first full screen, median (ms)", number(percentile(programMs, 0.5), 2),
             number(percentile(floorMs, 0.5), 2), "as low as the floor allows");
    printScreenBytes("start screen", *firstScreen);
}

// 2. CPU and wake-ups of both programs while they wait for a key.
void measureIdle(PtyProcess& program, PtyProcess& floor, Clock::duration idle) {
    const ProcessSample programBefore = sampleProcess(program.pid());
    const ProcessSample floorBefore = sampleProcess(floor.pid());
    program.screen().resetCounts();
    const Clock::time_point end = Clock::now() + idle;
    while (Clock::now() < end && !program.ended()) {
        program.readUntil([] { return false; }, std::min<Clock::duration>(end - Clock::now(), 100ms));
        floor.drain(0ms);
    }
    const ProcessSample programAfter = sampleProcess(program.pid());
    const ProcessSample floorAfter = sampleProcess(floor.pid());
    const std::string seconds = number(std::chrono::duration<double>(idle).count(), 0);
    printRow("idle " + seconds + " s at a question: CPU (ms)",
             number(programAfter.cpuMs - programBefore.cpuMs, 3),
             number(floorAfter.cpuMs - floorBefore.cpuMs, 3), "0");
    printRow("  voluntary wake-ups",
             std::to_string(programAfter.voluntarySwitches - programBefore.voluntarySwitches),
             std::to_string(floorAfter.voluntarySwitches - floorBefore.voluntarySwitches), "0");
    printRow("  involuntary switches",
             std::to_string(programAfter.involuntarySwitches - programBefore.involuntarySwitches),
             std::to_string(floorAfter.involuntarySwitches - floorBefore.involuntarySwitches), "");
    printRow("  bytes written", std::to_string(program.screen().counts().bytes), "0", "0");
}

struct Echo {
    double latencyUs = 0;
    double bytes = 0;
};

// One key and its echo: the time until the character shows, then every byte that follows.
Echo echoOne(PtyProcess& process, char digit) {
    VtReplay& screen = process.screen();
    screen.resetCounts();
    const Clock::time_point start = Clock::now();
    process.send(std::string_view(&digit, 1));
    require(process.readUntil([&] { return screen.printed().find(digit) != std::string::npos; }),
            "the echo of a digit");
    const double latencyUs = Microseconds(Clock::now() - start).count();
    process.drain(quietAfterEcho);
    return Echo{latencyUs, static_cast<double>(screen.counts().bytes)};
}

// 3. Key-echo latency at the frequency prompt, digit by digit, the two programs in turn.
void measureEcho(PtyProcess& program, PtyProcess& floor, int digits) {
    VtReplay& screen = program.screen();
    constexpr int digitsPerLine = 25;   // the entry stays on row 14
    std::vector<double> programUs, floorUs, programBytes, floorBytes;
    for (int i = 0; i < digits; ++i) {
        const char digit = static_cast<char>('1' + i % 9);
        const Echo programEcho = echoOne(program, digit);
        const Echo floorEcho = echoOne(floor, digit);
        programUs.push_back(programEcho.latencyUs);
        programBytes.push_back(programEcho.bytes);
        floorUs.push_back(floorEcho.latencyUs);
        floorBytes.push_back(floorEcho.bytes);
        if (i % digitsPerLine == digitsPerLine - 1 || i == digits - 1) {
            program.send(std::string(static_cast<std::size_t>(i % digitsPerLine + 1), '\x7f'));
            require(program.readUntil([&] {
                return screen.rowText(14).size() == entryColumn - 2 &&
                       screen.cursor().column == entryColumn;
            }), "the entry line emptied by Backspace");
            program.drain(quietAfterEcho);
        }
    }
    const double floorMedian = percentile(floorUs, 0.5);
    printRow("key echo latency, median (us)", number(percentile(programUs, 0.5)),
             number(floorMedian), "<= 1.5 x floor = " + number(1.5 * floorMedian));
    printRow("key echo latency, 90th percentile (us)", number(percentile(programUs, 0.9)),
             number(percentile(floorUs, 0.9)), "");
    printRow("bytes per echoed digit, mean", number(mean(programBytes), 2),
             number(mean(floorBytes), 2), "1");
    printRow("bytes per echoed digit, most",
             number(*std::max_element(programBytes.begin(), programBytes.end()), 0),
             number(*std::max_element(floorBytes.begin(), floorBytes.end()), 0), "1");
}

bool resultsShown(VtReplay& screen) { return screen.shows(23, 13, "Do you want a new calculation?"); }

// 4. The bytes of two full screens: the results after Enter, the entry screen after Y.
void measureScreens(PtyProcess& program) {
    VtReplay& screen = program.screen();
    program.send("14.2\r150\r");
    require(program.readUntil([&] { return screen.shows(18, 10, lengthPrompt); }),
            "the length prompt");
    program.drain(quietAfterScreen);
    screen.resetCounts();
    program.send("400\r");
    require(program.readUntil([&] { return resultsShown(screen); }), "the results screen");
    program.drain(quietAfterScreen);
    printScreenBytes("results screen", screen);
    screen.resetCounts();
    program.send("y");
    require(program.readUntil([&] { return screen.shows(14, 10, frequencyPrompt); }),
            "the antenna entry screen");
    program.drain(quietAfterScreen);
    printScreenBytes("antenna entry screen", screen);
    program.send("14.2\r150\r400\r");
    require(program.readUntil([&] { return resultsShown(screen); }), "the results screen");
    program.drain(quietAfterScreen);
}

// 5. Resident memory after many calculations typed in, one after the other.
void measureMemory(PtyProcess& program, const Options& options) {
    VtReplay& screen = program.screen();
    const ProcessSample start = sampleProcess(program.pid());
    const Clock::time_point startTime = Clock::now();
    ProcessSample atFirst;
    for (int done = 1; done < options.lastCheckpoint;) {   // the screens above left one done
        // The entry screen is waited for: typed ahead with the values, the y would give a
        // results screen like the one standing, and nothing would be sent to see.
        program.send("y");
        require(program.readUntil([&] { return screen.shows(14, 10, frequencyPrompt); }),
                "the antenna entry screen before calculation " + std::to_string(done + 1));
        program.send("14.2\r150\r400\r");
        require(program.readUntil([&] { return resultsShown(screen); }),
                "calculation " + std::to_string(done + 1));
        ++done;
        if (done == options.firstCheckpoint) atFirst = sampleProcess(program.pid());
    }
    program.drain(quietAfterScreen);
    const ProcessSample atLast = sampleProcess(program.pid());
    const double seconds = std::chrono::duration<double>(Clock::now() - startTime).count();
    const int calculations = options.lastCheckpoint - 1;
    const std::string first = std::to_string(options.firstCheckpoint);
    const std::string last = std::to_string(options.lastCheckpoint);
    printRow("VmRSS after " + first + " calculations (kB)", std::to_string(atFirst.rssKb), "", "");
    printRow("VmRSS after " + last + " calculations (kB)", std::to_string(atLast.rssKb), "",
             "== after " + first);
    printRow("VmHWM after " + first + " / " + last + " (kB)",
             std::to_string(atFirst.hwmKb) + " / " + std::to_string(atLast.hwmKb), "", "equal");
    printRow("calculations typed in per second", number(calculations / seconds, 0), "", "");
    printRow("CPU per calculation (us)",
             number((atLast.cpuMs - start.cpuMs) * 1000.0 / calculations, 1), "", "");
}

// One step of a calculation typed key by key: what it showed (empty for an echoed character)
// and the write calls and bytes the program made for it.
struct WriteStep {
    std::string shown;
    long calls = 0;
    long bytes = 0;
};

std::string callsAndBytes(long calls, long bytes) {
    return std::to_string(calls) + " / " + std::to_string(bytes);
}

void printWrites(const std::vector<WriteStep>& steps) {
    printRow("one calculation typed: write calls / bytes", "", "", "");
    long echoes = 0, mostEchoCalls = 0, mostEchoBytes = 0, allCalls = 0, allBytes = 0;
    for (const WriteStep& step : steps) {
        allCalls += step.calls;
        allBytes += step.bytes;
        if (step.shown.empty()) {
            ++echoes;
            mostEchoCalls = std::max(mostEchoCalls, step.calls);
            mostEchoBytes = std::max(mostEchoBytes, step.bytes);
        } else {
            printRow("  " + step.shown, callsAndBytes(step.calls, step.bytes), "",
                     step.shown == "Enter: results screen" ? "1 write" : "");
        }
    }
    printRow("  each of " + std::to_string(echoes) + " echoed characters, most",
             callsAndBytes(mostEchoCalls, mostEchoBytes), "", "1 / 1");
    printRow("  whole run", callsAndBytes(allCalls, allBytes), "", "");
}

// 6. The program's write calls and bytes for one calculation from its start to its end, each
// key sent alone and its effect waited for, as someone typing does: n, 14.2, 150, 400, n.
void measureWrites(const Options& options) {
    PtyProcess program(options.program);
    VtReplay& screen = program.screen();
    ProcessSample last;
    std::vector<WriteStep> steps;
    const auto step = [&](std::string_view keys, const std::function<bool()>& reached,
                          std::string shown) {
        program.send(keys);
        require(program.readUntil(reached), shown.empty() ? "an echo" : shown);
        program.drain(shown.empty() ? quietAfterEcho : quietAfterScreen);
        // An ended program stays in /proc, its counts final, until waitForEnd reaps it.
        const ProcessSample now = sampleProcess(program.pid());
        steps.push_back(WriteStep{std::move(shown), now.writeCalls - last.writeCalls,
                                  now.writtenBytes - last.writtenBytes});
        last = now;
    };
    const auto typeAt = [&](int row, std::string_view prompt, std::string_view value) {
        const int column = 10 + static_cast<int>(prompt.size());
        for (std::size_t typed = 0; typed < value.size(); ++typed) {
            step(std::string(1, value[typed]), [&] {
                return screen.shows(row, column, value.substr(0, typed + 1)) &&
                       screen.cursor().column == column + static_cast<int>(typed) + 1;
            }, "");
        }
    };
    const auto promptShown = [&](int row, std::string_view prompt) {
        return [&screen, row, prompt] {
            return screen.shows(row, 10, prompt) &&
                   screen.cursor().column == 10 + static_cast<int>(prompt.size());
        };
    };
    step("", [&] { return startScreenShown(screen); }, "start screen");
    step("n", promptShown(14, frequencyPrompt), "n: antenna entry screen");
    typeAt(14, frequencyPrompt, "14.2");
    step("\r", promptShown(16, widthPrompt), "Enter: width prompt");
    typeAt(16, widthPrompt, "150");
    step("\r", promptShown(18, lengthPrompt), "Enter: length prompt");
    typeAt(18, lengthPrompt, "400");
    step("\r", [&] { return resultsShown(screen); }, "Enter: results screen");
    step("n", [&] { return program.ended(); }, "n: end of the run");
    program.waitForEnd();
    printWrites(steps);
}

int run(const Options& options) {
    std::printf("%-40s %14s %10s   %s\n", "", "rhombic", "floor", "target");
    measureFirstScreen(options);

    PtyProcess program(options.program);
    PtyProcess floor(options.floor);
    require(program.readUntil([&] { return startScreenShown(program.screen()); }), "the start screen");
    require(floor.readUntil([&] { return floor.screen().printed() == "ready"; }), "the floor");
    program.drain(quietAfterScreen);
    measureIdle(program, floor, options.idle);

    program.send("n");
    require(program.readUntil([&] {
        return program.screen().shows(14, 10, frequencyPrompt) &&
               program.screen().cursor().column == entryColumn;
    }), "the frequency prompt");
    program.drain(quietAfterScreen);
    measureEcho(program, floor, options.echoDigits);
    measureScreens(program);
    measureMemory(program, options);

    program.send("n");
    const int status = program.waitForEnd();
    printRow("exit status after n", std::to_string(status), "", "0");
    measureWrites(options);
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace terminal_bench

int main(int argc, char** argv) {
    try {
        return terminal_bench::run(terminal_bench::parseOptions(argc, argv));
    } catch (const terminal_bench::DriveError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "terminal bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
