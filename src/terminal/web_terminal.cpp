// The browser host: VT bytes out to the page's terminal, its input bytes in. The only
// emscripten includes.
#include "terminal/web_terminal.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "terminal/vt.hpp"

// The page's side of the port; `Module.host` is set by the page before the program starts.
EM_JS(void, hostWrite, (const char* bytes, int size), {
    Module.host.write(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, hostTakeInput, (unsigned char* buffer, int capacity), {
    return Module.host.takeInput(HEAPU8.subarray(buffer, buffer + capacity));
});
// Resolves when input arrives (1) or, for a timeout of 0 or more, when it runs out (0).
EM_ASYNC_JS(int, hostWaitForInput, (int timeoutMs), {
    return await Module.host.waitForInput(timeoutMs) ? 1 : 0;
});
EM_JS(void, hostEnded, (int status), { Module.host.ended(status); });
// A promise that never settles: the caller sleeps for good, using nothing.
EM_ASYNC_JS(void, sleepForGood, (), { await new Promise(() => {}); });

namespace rhombic {

void WebTerminal::present(const ScreenBuffer& frame) {
    std::string bytes;
    if (!setupSent_) {
        bytes += vt::plainAttributes;
        bytes += vt::autowrapOff;
        setupSent_ = true;
    }
    bytes += renderer_.render(frame);
    if (!bytes.empty()) hostWrite(bytes.data(), static_cast<int>(bytes.size()));
}

void WebTerminal::readInput() {
    unsigned char bytes[4096];
    const int count = hostTakeInput(bytes, static_cast<int>(sizeof bytes));
    for (int i = 0; i < count; ++i) decoder_.feed(bytes[i]);
}

std::optional<KeyPress> WebTerminal::takeKey() {
    if (std::optional<KeyPress> key = decoder_.next()) return key;
    readInput();
    return decoder_.next();
}

void WebTerminal::idle() {
    // Nothing to wait for but the user: no timeout, so nothing runs while the page waits.
    const int timeout = decoder_.waitingForQuiet() ? escapeQuietMs : -1;
    if (hostWaitForInput(timeout) == 0) decoder_.inputQuiet();
}

void WebTerminal::endProcess(int status) {
    hostEnded(status);
    sleepForGood();
    std::abort();   // never reached: the promise above never settles
}

}  // namespace rhombic
