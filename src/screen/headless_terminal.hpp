// The in-memory host beside the port: keys from a script, frames kept. No I/O. For tests,
// fuzz and bench, and for drawing a screen only to read its cells.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "screen/terminal.hpp"

namespace rhombic {

// Thrown by idle() once the script is used up: the program waits for a key it will never get.
struct KeysExhausted {};
// Thrown by endProcess(): the program has ended with `status`.
struct ProcessEnded {
    int status = 0;
};

class HeadlessTerminal : public Terminal {
public:
    explicit HeadlessTerminal(std::vector<KeyPress> keys = {});

    // Appends keys to the script; the keys already taken are let go.
    void addKeys(const std::vector<KeyPress>& keys);

    void present(const ScreenBuffer& frame) override;
    std::optional<KeyPress> takeKey() override;
    void idle() override;
    [[noreturn]] void endProcess(int status) override;

    // The last frame presented.
    const ScreenBuffer& frame() const { return frame_; }
    std::size_t presentCount() const { return presents_; }
    std::size_t keysLeft() const { return keys_.size() - next_; }

private:
    std::vector<KeyPress> keys_;
    std::size_t next_ = 0;
    ScreenBuffer frame_;
    std::size_t presents_ = 0;
};

// How a run on the headless terminal came to a stop, when it did not simply return.
struct RunStop {
    bool waitingForKey = false;   // it waited for a key the script lacks (KeysExhausted)
    bool ended = false;           // it ended the process (ProcessEnded)
    int exitStatus = -1;          // the status it ended with
};

// Calls `run`, which drives a Console on a HeadlessTerminal, until it returns, waits for a
// key the script lacks or ends the process: the one catch of the terminal's two throws for
// the runs of tests, fuzz and bench.
RunStop runHeadless(const std::function<void()>& run);

}  // namespace rhombic
