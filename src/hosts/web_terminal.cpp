// The browser host: VT bytes out to the page's terminal, its input bytes in. The only
// emscripten includes.
#include "hosts/web_terminal.hpp"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <span>
#include <string>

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
// shown 0: no design; else the text, which may be empty.
EM_JS(void, hostDesign, (const char* text, int size, int shown), {
    Module.host.design(shown ? new TextDecoder().decode(HEAPU8.slice(text, text + size)) : null);
});
// A promise that never settles: the caller sleeps for good, using nothing.
EM_ASYNC_JS(void, sleepForGood, (), { await new Promise(() => {}); });

namespace rhombic {

void WebTerminal::present(const ScreenBuffer& frame) {
    const std::string bytes = core_.frameBytes(frame);
    if (!bytes.empty()) hostWrite(bytes.data(), static_cast<int>(bytes.size()));
}

std::optional<KeyPress> WebTerminal::takeKey() {
    return core_.takeKey([](std::span<unsigned char> buffer) {
        const int count = hostTakeInput(buffer.data(), static_cast<int>(buffer.size()));
        return static_cast<std::size_t>(count > 0 ? count : 0);
    });
}

void WebTerminal::idle() {
    core_.wait([](int timeoutMs) { return hostWaitForInput(timeoutMs) != 0; });
}

void WebTerminal::endProcess(int status) {
    hostEnded(status);
    sleepForGood();
    std::abort();   // never reached: the promise above never settles
}

void tellPageDesign(std::optional<std::string_view> recordJson) {
    const std::string_view text = recordJson.value_or(std::string_view{});
    hostDesign(text.data(), static_cast<int>(text.size()), recordJson ? 1 : 0);
}

}  // namespace rhombic
