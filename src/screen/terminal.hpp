// The console's only contact with the host: an interface, no implementation.
#pragma once

#include <optional>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"

namespace rhombic {

class Terminal {
public:
    virtual ~Terminal() = default;
    // Makes the host show `frame`, cursor included; visible when this returns.
    virtual void present(const ScreenBuffer& frame) = 0;
    // The oldest key typed and not yet taken, if any; never waits.
    virtual std::optional<KeyPress> takeKey() = 0;
    // A key wait found nothing; the host may sleep until input arrives.
    virtual void idle() = 0;
    // Gives back the cursor appearance found at start and ends the run.
    [[noreturn]] virtual void endProcess(int status) = 0;
};

}  // namespace rhombic
