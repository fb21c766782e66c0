// A host that shows nothing and has no keys: for drawing a screen to read its rows back
// from the Console's own cells.
#pragma once

#include <optional>

#include "screen/screen_buffer.hpp"
#include "screen/terminal.hpp"

namespace rhombic {

// A screen drawn on it must never wait for a key or end the run.
class SilentTerminal final : public Terminal {
public:
    void present(const ScreenBuffer& /*frame*/) override {}
    std::optional<KeyPress> takeKey() override { return std::nullopt; }
    // Precondition: never called; nothing drawn here waits.
    void idle() override;
    // Precondition: never called; the run ends in the caller, not on this screen.
    [[noreturn]] void endProcess(int status) override;
};

}  // namespace rhombic
