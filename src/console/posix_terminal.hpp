// The real host: termios raw mode in, VT/ANSI sequences out. The only POSIX includes.
#pragma once

#include <optional>

#include "console/terminal.hpp"

namespace rhombic {

class PosixTerminal : public Terminal {
public:
    PosixTerminal();
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    void present(const ScreenBuffer& frame) override;
    std::optional<KeyPress> takeKey() override;
    void idle() override;
    [[noreturn]] void endProcess(int status) override;
};

}  // namespace rhombic
