// PosixTerminal on a real pseudo-terminal: keys, modes given back on every way out, signals,
// window size. Waits poll for what they expect up to a generous deadline; nothing sleeps blindly.
#include "hosts/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.hpp"
#include "vt/vt.hpp"
#include "support/vt_replay.hpp"

namespace rhombic {

inline void PrintTo(const KeyPress& key, std::ostream* out) {
    *out << "{" << int{key.charCode} << ", " << int{key.scanCode} << "}";
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds patience{20};

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// A pseudo-terminal: the test holds the master side, the terminal under test the slave side.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        resize(25, 80);
    }
    ~PseudoTerminal() {
        closeMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ready() const { return master_ >= 0 && slave_ >= 0; }
    int slave() const { return slave_; }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    void type(std::string_view bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    termios modes() const {
        termios modes{};
        ::tcgetattr(slave_, &modes);
        return modes;
    }

    // Reads what the terminal was sent until `wanted` is among it (after `from`) or time is up.
    bool readUntil(std::string_view wanted, std::size_t from = 0) {
        const auto deadline = Clock::now() + patience;
        while (output_.find(wanted, from) == std::string::npos) {
            if (Clock::now() > deadline) return false;
            readFor(50);
        }
        return true;
    }
    // Reads what arrives within `milliseconds` (a poll, not a sleep: it ends early on output).
    void readFor(int milliseconds) {
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds) <= 0) return;
        char bytes[4096];
        const ssize_t count = ::read(master_, bytes, sizeof bytes);
        if (count > 0) output_.append(bytes, static_cast<std::size_t>(count));
    }
    const std::string& output() const { return output_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string output_;
};

// SIGALRM every 50 ms: a wait in idle() comes back to the test loop, whose deadline holds.
class WakeTicker {
public:
    WakeTicker() {
        struct sigaction action{};
        action.sa_handler = [](int) {};
        ::sigaction(SIGALRM, &action, &saved_);
        itimerval every{{0, 50000}, {0, 50000}};
        ::setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~WakeTicker() {
        itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &saved_, nullptr);
    }

private:
    struct sigaction saved_{};
};

std::optional<KeyPress> waitForKey(PosixTerminal& terminal) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        if (std::optional<KeyPress> key = terminal.takeKey()) return key;
        terminal.idle();
    }
    return std::nullopt;
}

ScreenBuffer frameWith(Position at, std::string_view text) {
    ScreenBuffer frame;
    frame.setCursor(at);
    for (char character : text) frame.putCharacter(character);
    return frame;
}

// A child process that runs `body` on the terminal's slave side and never returns from it.
pid_t runChild(PseudoTerminal& pty, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        pty.closeMaster();   // only the test holds the master: closing it there hangs the line up
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body();
        ::_exit(99);   // the body should have ended the process itself
    }
    return child;
}

// The child's wait status once it has ended (or stopped, with WUNTRACED), reading the
// terminal's output meanwhile so the child never blocks on a full pseudo-terminal.
std::optional<int> waitForChild(pid_t child, PseudoTerminal& pty, int options = 0) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG | options) == child) return status;
        pty.readFor(20);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
}

// Waits in the key loop, as the program does at a question.
[[noreturn]] void waitForever(PosixTerminal& terminal) {
    for (;;) {
        if (!terminal.takeKey()) terminal.idle();
    }
}

class PosixTerminalTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ready());
        modesFound = pty.modes();
        ASSERT_TRUE(modesFound.c_lflag & ICANON) << "a new pseudo-terminal starts in canonical mode";
    }
    PseudoTerminal pty;
    termios modesFound{};
};

struct KeyCase {
    std::string bytes;
    KeyPress key;
};

TEST_F(PosixTerminalTest, BytesTypedComeOutAsKeys) {
    const KeyCase cases[] = {
        {"\x7f", {8, 0}}, {"\x1b[D", {0, 75}}, {"\x1bOP", {0, 59}}, {"\x03", {3, 0}},
        {"\x1b", {27, 0}}, {"\r", {13, 0}}, {"\x1b[3~", {0, 83}}, {"\xc3\xa9", {0, 0}},
    };
    WakeTicker ticker;
    PosixTerminal terminal(pty.slave(), pty.slave());
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        pty.type(c.bytes);
        EXPECT_EQ(waitForKey(terminal), c.key);
        EXPECT_EQ(terminal.takeKey(), std::nullopt);
    }
}

TEST_F(PosixTerminalTest, KeysTypedAheadComeInOrder) {
    WakeTicker ticker;
    PosixTerminal terminal(pty.slave(), pty.slave());
    pty.type("ab\x1b[Dc\r\n\x1b");
    for (KeyPress key : {KeyPress{'a', 0}, KeyPress{'b', 0}, KeyPress{0, 75}, KeyPress{'c', 0},
                         KeyPress{13, 0}, KeyPress{27, 0}}) {
        EXPECT_EQ(waitForKey(terminal), key);
    }
}

TEST_F(PosixTerminalTest, RawWhileItLivesAndAsFoundAfterTheDestructor) {
    {
        PosixTerminal terminal(pty.slave(), pty.slave());
        const termios raw = pty.modes();
        EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | ISIG));
        EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
        terminal.present(frameWith(Position{3, 1}, "hello"));
        ASSERT_TRUE(pty.readUntil("hello"));
    }
    EXPECT_TRUE(sameModes(pty.modes(), modesFound));
    ASSERT_TRUE(pty.readUntil("\x1b[?25h"));
    EXPECT_NE(pty.output().find("\x1b[?7h"), std::string::npos);
}

TEST_F(PosixTerminalTest, FirstPresentClearsOnceAndAnEchoCostsOneByte) {
    PosixTerminal terminal(pty.slave(), pty.slave());
    ScreenBuffer frame = frameWith(Position{8, 5}, "PEP in Watt ? ");
    frame.setCursorVisible(true);
    terminal.present(frame);
    ASSERT_TRUE(pty.readUntil("PEP in Watt ? "));
    const std::string first = pty.output();
    EXPECT_NE(first.find("\x1b[?7l"), std::string::npos);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);

    frame.putCharacter('5');
    terminal.present(frame);
    ASSERT_TRUE(pty.readUntil("5", first.size()));
    pty.readFor(100);
    EXPECT_EQ(pty.output().substr(first.size()), "5");

    VtReplay screen(VtReplay::Window{25, 80, true});
    screen.apply(pty.output());
    EXPECT_EQ(screen.differenceFrom(frame), "");
}

TEST_F(PosixTerminalTest, EndProcessExitsWithZeroOnAFreshLineAndModesAsFound) {
    const pid_t child = runChild(pty, [&] {
        PosixTerminal terminal(pty.slave(), pty.slave());
        terminal.present(frameWith(Position{12, 1}, "Error 6 at pgm-ctr: 25 "));
        terminal.endProcess(0);
    });
    const std::optional<int> status = waitForChild(child, pty);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(sameModes(pty.modes(), modesFound));
    // the report stays; cursor visible, autowrap on, then a fresh line for the shell
    ASSERT_TRUE(pty.readUntil("\x1b[?25h\r\r\n"));
    EXPECT_NE(pty.output().find("Error 6 at pgm-ctr: 25 "), std::string::npos);
    const std::string& out = pty.output();
    ASSERT_GE(out.size(), 9u);
    EXPECT_EQ(out.substr(out.size() - 9), "\x1b[?25h\r\r\n");   // CR LF, with the pty's CR added
}

class EndingSignalTest : public PosixTerminalTest, public testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, GivesTheModesBackAndEndsAsTheSignalDoes) {
    const int signal = GetParam();
    const pid_t child = runChild(pty, [&] {
        PosixTerminal terminal(pty.slave(), pty.slave());
        terminal.present(frameWith(Position{1, 22}, "The RHOMBIC Calculation Program"));
        waitForever(terminal);
    });
    ASSERT_TRUE(pty.readUntil("The RHOMBIC Calculation Program"));
    EXPECT_FALSE(pty.modes().c_lflag & ICANON);
    const std::size_t before = pty.output().size();
    ::kill(child, signal);
    const std::optional<int> status = waitForChild(child, pty);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << "status " << *status;
    EXPECT_TRUE(sameModes(pty.modes(), modesFound));
    ASSERT_TRUE(pty.readUntil("\x1b[?25h", before));
    EXPECT_NE(pty.output().find("\x1b[?7h", before), std::string::npos);
    EXPECT_NE(pty.output().find("\x1b[r", before), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TerminateHangUpQuitInterrupt, EndingSignalTest,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGINT));

TEST_F(PosixTerminalTest, StopGivesTheModesBackAndContinueTakesThemAgainAndRedraws) {
    const pid_t child = runChild(pty, [&] {
        ::setpgid(0, 0);   // a group of its own, which the test process keeps from being orphaned
        PosixTerminal terminal(pty.slave(), pty.slave());
        terminal.present(frameWith(Position{5, 10}, "Do you want to continue?"));
        waitForever(terminal);
    });
    ASSERT_TRUE(pty.readUntil("Do you want to continue?"));
    ::kill(child, SIGTSTP);
    const std::optional<int> stopped = waitForChild(child, pty, WUNTRACED);
    ASSERT_TRUE(stopped.has_value() && WIFSTOPPED(*stopped));
    EXPECT_TRUE(sameModes(pty.modes(), modesFound));

    const std::size_t before = pty.output().size();
    ::kill(child, SIGCONT);
    ASSERT_TRUE(pty.readUntil("Do you want to continue?", before));
    EXPECT_NE(pty.output().find("\x1b[2J", before), std::string::npos);
    EXPECT_FALSE(pty.modes().c_lflag & ICANON);
    ::kill(child, SIGTERM);
    ASSERT_TRUE(waitForChild(child, pty).has_value());
    EXPECT_TRUE(sameModes(pty.modes(), modesFound));
}

TEST_F(PosixTerminalTest, ContinueAfterTheShellHadTheTerminalTakesRawModeAgain) {
    PosixTerminal terminal(pty.slave(), pty.slave());
    terminal.present(frameWith(Position{2, 2}, "resume me"));
    ASSERT_TRUE(pty.readUntil("resume me"));
    ::tcsetattr(pty.slave(), TCSANOW, &modesFound);   // as a shell does while the job is stopped
    const std::size_t before = pty.output().size();
    ::kill(::getpid(), SIGCONT);
    EXPECT_EQ(terminal.takeKey(), std::nullopt);
    EXPECT_FALSE(pty.modes().c_lflag & ICANON);
    ASSERT_TRUE(pty.readUntil("resume me", before));
}

TEST_F(PosixTerminalTest, SmallWindowShowsANoticeUntilItGrowsAndKeysWait) {
    pty.resize(20, 60);
    PosixTerminal terminal(pty.slave(), pty.slave());
    ScreenBuffer frame = frameWith(Position{9, 5}, "Maximum with in Meter ? 12");
    frame.setCursorVisible(true);
    terminal.present(frame);
    ASSERT_TRUE(pty.readUntil("at least 80 columns"));
    EXPECT_EQ(pty.output().find("Maximum with"), std::string::npos);
    pty.type("3");

    struct Grow {
        int rows;
        int columns;
    };
    for (const Grow grow : {Grow{25, 80}, Grow{24, 80}, Grow{40, 132}}) {
        SCOPED_TRACE(std::to_string(grow.rows) + "x" + std::to_string(grow.columns));
        const std::size_t before = pty.output().size();
        pty.resize(grow.rows, grow.columns);
        ::kill(::getpid(), SIGWINCH);
        terminal.idle();   // the resize wakes the wait and redraws
        ASSERT_TRUE(pty.readUntil("Maximum with in Meter ? 12", before));
        ASSERT_TRUE(pty.readUntil(vt::showCursor, before));   // the last of the redraw
        VtReplay screen(VtReplay::Window{grow.rows, grow.columns, false});
        screen.apply(pty.output().substr(before));
        EXPECT_EQ(screen.differenceFrom(frame), "");
    }
    WakeTicker ticker;
    EXPECT_EQ(waitForKey(terminal), (KeyPress{'3', 0}));
}

TEST_F(PosixTerminalTest, InputThatIsNotATerminalGivesItsBytesAndItsEndShowsTheLastScreen) {
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    // All the keys and the end of the input wait in the pipe before the run starts: the keys
    // are taken without a wait between them, and only the end of the input shows the screen.
    ASSERT_EQ(::write(keys[1], "ok\r\n", 4), 4);
    ::close(keys[1]);
    const pid_t child = runChild(pty, [&] {
        PosixTerminal terminal(keys[0], pty.slave());
        Console console(terminal);
        for (;;) {   // writes each key's character, Enter as "|"
            const KeyPress key = console.readKey();
            const char shown = static_cast<char>(key.charCode == 13 ? '|' : key.charCode);
            console.writeText(std::string_view(&shown, 1));
        }
    });
    ::close(keys[0]);
    const std::optional<int> status = waitForChild(child, pty);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(sameModes(pty.modes(), modesFound));
    // the child may end before the test has read all it wrote
    EXPECT_TRUE(pty.readUntil("ok|"));
}

TEST_F(PosixTerminalTest, TerminalGoneEndsTheRunWithZeroAndNoSpinning) {
    const pid_t child = runChild(pty, [&] {
        PosixTerminal terminal(pty.slave(), pty.slave());
        terminal.present(frameWith(Position{1, 1}, "waiting"));
        waitForever(terminal);
    });
    ASSERT_TRUE(pty.readUntil("waiting"));
    pty.closeMaster();
    const auto deadline = Clock::now() + patience;
    int status = 0;
    pid_t ended = 0;
    while (ended == 0 && Clock::now() < deadline) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) ::poll(nullptr, 0, 20);   // nothing to read any more: a short pause per check
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        FAIL() << "the run did not end when its terminal went away";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace rhombic
