// The browser host: VT bytes out to the page's terminal, its input bytes in. The only
// emscripten includes.
#pragma once

#include <optional>
#include <string_view>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"
#include "screen/terminal.hpp"
#include "vt/vt_host_core.hpp"

namespace rhombic {

// Talks to the page through `Module.host`, which the page's script sets before the program
// starts (web/rhombic_page.js): write(bytes), takeInput(buffer) -> count,
// waitForInput(timeoutMs) -> promise of whether input came, ended(status), design(text). The page's terminal
// is 80x25 and its input bytes are those a terminal sends, so the VT host core serves it as it
// serves a real terminal. Built with ASYNCIFY: a wait hands control back to the browser until a
// key or the Esc timer arrives.
class WebTerminal : public Terminal {
public:
    // In one write to the page's terminal.
    void present(const ScreenBuffer& frame) override;
    std::optional<KeyPress> takeKey() override;
    // Until the page has input, or the Esc timeout.
    void idle() override;
    // Leaves the screen as it stands, tells the page the program has ended with `status`,
    // and never returns: the program's stack stays asleep until the page lets it go.
    [[noreturn]] void endProcess(int status) override;

private:
    VtHostCore core_;
};

// Tells the page which design the results screen shows, through `Module.host.design(text)`:
// `recordJson`, the design's record as one JSON object, or an empty text when the record
// failed; none (null to the page) when the results screen has gone.
void tellPageDesign(std::optional<std::string_view> recordJson);

}  // namespace rhombic
