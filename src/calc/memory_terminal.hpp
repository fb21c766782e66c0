// A host that only keeps the last frame: for drawing a screen's lines to read them back.
#pragma once

#include <optional>

#include "screen/screen_buffer.hpp"
#include "screen/terminal.hpp"

namespace rhombic {

// No keys and no waiting: a screen drawn on it must never ask for a key.
class MemoryTerminal final : public Terminal {
public:
    void present(const ScreenBuffer& frame) override { frame_ = frame; }
    std::optional<KeyPress> takeKey() override { return std::nullopt; }
    // Precondition: never called; nothing drawn here waits.
    void idle() override;
    // Precondition: never called; the run ends in the caller, not on this screen.
    [[noreturn]] void endProcess(int status) override;

    // The last frame presented.
    const ScreenBuffer& frame() const { return frame_; }

private:
    ScreenBuffer frame_;
};

}  // namespace rhombic
