// The real host: termios raw mode in, VT/ANSI sequences out. The only POSIX includes.
#include "hosts/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "hosts/window_notice.hpp"
#include "vt/vt.hpp"

namespace rhombic {
namespace {

constexpr int leastRows = scrollRows;   // 24: row 25 is blank on every screen the program draws

constexpr std::array endingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array otherSignals{SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};

// Control sequences joined at compile time, so that a signal handler can send them whole.
struct FixedBytes {
    std::array<char, 64> bytes{};
    std::size_t size = 0;
    constexpr FixedBytes(std::initializer_list<std::string_view> parts) {
        for (std::string_view part : parts) {
            for (char byte : part) bytes[size++] = byte;
        }
    }
    std::string_view view() const { return std::string_view(bytes.data(), size); }
};

// Gives back the display modes: plain attributes, the whole screen scrolling again (with the
// cursor kept, since DECSTBM sends it home), autowrap on, cursor visible.
constexpr FixedBytes undoDisplay{vt::plainAttributes, vt::saveCursor, vt::resetScrollRegion,
                                 vt::restoreCursor, vt::autowrapOn, vt::showCursor};

// What the run has changed on the terminal, each change with its undo; shared with the signal
// handlers, so only flags of sig_atomic_t and data written before the flag that guards it.
struct Changes {
    int inputFd = -1;
    int outputFd = -1;
    termios modesFound{};                       // the undo of raw mode
    volatile std::sig_atomic_t rawMode = 0;     // modesFound must be put back
    volatile std::sig_atomic_t displayModes = 0;  // undoDisplay must be sent
    volatile std::sig_atomic_t cursorMidLine = 0; // then a CR LF, so the shell starts a fresh line
    int wakeRead = -1;                          // the self-pipe that wakes poll() on a signal
    int wakeWrite = -1;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t resumed = 0;
    bool active = false;                        // a PosixTerminal exists
    std::array<struct sigaction, endingSignals.size() + otherSignals.size()> actionsFound{};
};
Changes changes;

// Async-signal-safe: write() (and poll() when the output would block). False when the
// terminal is gone.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
        } else {
            return false;
        }
    }
    return true;
}

// Async-signal-safe (tcsetattr and write only): undoes every change still recorded, once.
void undoChanges() {
    if (changes.displayModes) {
        changes.displayModes = 0;
        if (writeAll(changes.outputFd, undoDisplay.view()) && changes.cursorMidLine) {
            writeAll(changes.outputFd, vt::newLine);
        }
    }
    if (changes.rawMode) {
        changes.rawMode = 0;
        ::tcsetattr(changes.inputFd, TCSANOW, &changes.modesFound);
    }
}

void wake() {
    const char byte = 0;
    // A full pipe already wakes poll(): a failed write loses nothing.
    [[maybe_unused]] const ssize_t ignored = ::write(changes.wakeWrite, &byte, 1);
}

void setAction(int signal, void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);   // no handler interrupts another
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

// SIGTERM, SIGHUP, SIGINT, SIGQUIT: the terminal back as found, then the signal's own ending.
extern "C" void onEndingSignal(int signal) {
    undoChanges();
    setAction(signal, SIG_DFL);
    ::raise(signal);   // held until this handler returns, then the default action ends the process
}

extern "C" void onResumeSignal(int signal);

// SIGTSTP: the terminal back as found while stopped; SIGCONT undoes that again.
extern "C" void onStopSignal(int) {
    const int savedErrno = errno;
    undoChanges();
    setAction(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);   // stops here until continued
    setAction(SIGTSTP, onStopSignal);
    onResumeSignal(SIGCONT);
    errno = savedErrno;
}

extern "C" void onResumeSignal(int) {
    const int savedErrno = errno;
    changes.resumed = 1;
    wake();
    errno = savedErrno;
}

extern "C" void onResizeSignal(int) {
    const int savedErrno = errno;
    changes.resized = 1;
    wake();
    errno = savedErrno;
}

void setNonBlockingCloseOnExec(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

PosixTerminal::PosixTerminal() : PosixTerminal(STDIN_FILENO, STDOUT_FILENO) {}

PosixTerminal::PosixTerminal(int inputFd, int outputFd) : input_(inputFd), output_(outputFd) {
    // one host at a time: the signal handlers are the process's
    assert(!changes.active);
    changes.active = true;
    changes.inputFd = inputFd;
    changes.outputFd = outputFd;
    changes.resized = 0;
    changes.resumed = 0;
    int wakePipe[2];
    if (::pipe(wakePipe) == 0) {
        setNonBlockingCloseOnExec(wakePipe[0]);
        setNonBlockingCloseOnExec(wakePipe[1]);
        changes.wakeRead = wakePipe[0];
        changes.wakeWrite = wakePipe[1];
    }
    std::size_t slot = 0;
    for (int signal : endingSignals) ::sigaction(signal, nullptr, &changes.actionsFound[slot++]);
    for (int signal : otherSignals) ::sigaction(signal, nullptr, &changes.actionsFound[slot++]);
    for (int signal : endingSignals) setAction(signal, onEndingSignal);
    setAction(SIGTSTP, onStopSignal);
    setAction(SIGCONT, onResumeSignal);
    setAction(SIGWINCH, onResizeSignal);
    setAction(SIGPIPE, SIG_IGN);   // a closed output shows up as a failed write instead
    // The modes found at start are the undo of raw mode, now and after every resume.
    modesKnown_ = ::tcgetattr(input_, &changes.modesFound) == 0;
    enterRawMode();
    measureWindow();
}

PosixTerminal::~PosixTerminal() {
    undoChanges();
    std::size_t slot = 0;
    for (int signal : endingSignals) ::sigaction(signal, &changes.actionsFound[slot++], nullptr);
    for (int signal : otherSignals) ::sigaction(signal, &changes.actionsFound[slot++], nullptr);
    ::close(changes.wakeRead);
    ::close(changes.wakeWrite);
    changes.wakeRead = changes.wakeWrite = -1;
    changes.active = false;
}

void PosixTerminal::enterRawMode() {
    if (!modesKnown_) return;   // input that is not a terminal gives its bytes as they come
    termios raw = changes.modesFound;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);   // Ctrl-C is key 3
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(input_, TCSANOW, &raw) == 0) changes.rawMode = 1;
}

void PosixTerminal::measureWindow() {
    winsize size{};
    if (::ioctl(output_, TIOCGWINSZ, &size) != 0 && ::ioctl(input_, TIOCGWINSZ, &size) != 0) {
        size = winsize{};
    }
    // No size to be had (not a terminal, or one that does not say): take it as 80x25.
    windowRows_ = size.ws_row == 0 ? screenRows : size.ws_row;
    windowColumns_ = size.ws_col == 0 ? screenColumns : size.ws_col;
    windowTooSmall_ = windowRows_ < leastRows || windowColumns_ < screenColumns;
    if (!windowTooSmall_) core_.setShownRows(windowRows_ >= screenRows ? screenRows : scrollRows);
}

bool PosixTerminal::serviceSignals() {
    char drained[64];
    while (::read(changes.wakeRead, drained, sizeof drained) > 0) {}
    bool redraw = false;
    if (changes.resumed) {   // back from a stop: the shell had the terminal meanwhile
        changes.resumed = 0;
        enterRawMode();
        core_.forgetSetup();
        redraw = true;
    }
    if (changes.resized) {
        changes.resized = 0;
        redraw = true;
    }
    if (redraw) {
        measureWindow();
        core_.forgetScreen();
        noticeShown_ = false;
    }
    return redraw && presented_;
}

std::string PosixTerminal::notice() const {
    std::string bytes = std::string(vt::hideCursor) + std::string(vt::eraseDisplay);
    int row = 1;
    for (const std::string& line : windowNoticeLines(windowColumns_, windowRows_)) {
        bytes += vt::cursorTo(row++, 1) + line;
    }
    return bytes + std::string(vt::cursorHome);
}

void PosixTerminal::show() {
    std::string bytes = core_.setupBytes();
    if (!bytes.empty()) changes.displayModes = 1;
    if (windowTooSmall_) {
        if (!noticeShown_) bytes += notice();
        noticeShown_ = true;
        changes.cursorMidLine = 0;
    } else {
        bytes += core_.render(frame_);
        changes.cursorMidLine = frame_.cursor().column != 1;
    }
    send(bytes);
}

void PosixTerminal::send(const std::string& bytes) {
    if (!writeAll(output_, bytes) && !ending_) endProcess(0);   // the terminal is gone
}

void PosixTerminal::present(const ScreenBuffer& frame) {
    serviceSignals();
    frame_ = frame;
    presented_ = true;
    show();
}

std::size_t PosixTerminal::readInput(std::span<unsigned char> buffer) {
    pollfd ready{input_, POLLIN, 0};
    if (inputEnded_ || ::poll(&ready, 1, 0) <= 0) return 0;
    const ssize_t count = ::read(input_, buffer.data(), buffer.size());
    if (count > 0) return static_cast<std::size_t>(count);
    if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        inputEnded_ = true;   // end of input, or EIO: the terminal is gone
        core_.inputEnded();
    }
    return 0;
}

std::optional<KeyPress> PosixTerminal::takeKey() {
    if (serviceSignals()) show();
    return core_.takeKey([this](std::span<unsigned char> buffer) { return readInput(buffer); });
}

void PosixTerminal::idle() {
    if (serviceSignals()) {
        show();
        return;
    }
    if (inputEnded_) endProcess(0);
    std::array<pollfd, 2> ready{{{input_, POLLIN, 0}, {changes.wakeRead, POLLIN, 0}}};
    core_.wait([&ready](int timeoutMs) {
        return ::poll(ready.data(), ready.size(), timeoutMs) != 0;
    });
}

void PosixTerminal::endProcess(int status) {
    ending_ = true;
    if (noticeShown_) send(std::string(vt::eraseDisplay) + std::string(vt::cursorHome));
    undoChanges();
    std::exit(status);
}

}  // namespace rhombic
