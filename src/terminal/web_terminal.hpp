// The browser host: VT bytes out to the page's terminal, its input bytes in. The only
// emscripten includes.
#pragma once

#include <optional>

#include "terminal/key_decoder.hpp"
#include "terminal/renderer.hpp"
#include "screen/terminal.hpp"

namespace rhombic {

// Talks to the page through `Module.host`, which the page's script sets before the program
// starts (web/rhombic_page.js): write(bytes), takeInput(buffer) -> count,
// waitForInput(timeoutMs) -> promise of whether input came, ended(status). The page's terminal
// is 80x25; its input bytes are those a terminal sends, so they pass through the same decoder.
// Built with ASYNCIFY: a wait hands control back to the browser until a key or the Esc
// timer arrives.
class WebTerminal : public Terminal {
public:
    WebTerminal() = default;
    WebTerminal(const WebTerminal&) = delete;
    WebTerminal& operator=(const WebTerminal&) = delete;

    // Sends only what changed, in one write to the page's terminal.
    void present(const ScreenBuffer& frame) override;
    // Decodes the input bytes the page holds.
    std::optional<KeyPress> takeKey() override;
    // Sleeps until input arrives; with half an escape sequence read, for at most a moment,
    // after which the sequence is taken as typed (a lone ESC is Esc).
    void idle() override;
    // Leaves the screen as it stands, tells the page the program has ended with `status`,
    // and never returns: the program's stack stays asleep until the page lets it go.
    [[noreturn]] void endProcess(int status) override;

private:
    void readInput();

    KeyDecoder decoder_;
    Renderer renderer_;
    bool setupSent_ = false;   // autowrap off and plain attributes are in force
};

}  // namespace rhombic
