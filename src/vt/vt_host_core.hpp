// What every host that speaks VT over a byte stream shares: the set-up, the frames as escape
// bytes, keys from input bytes, the Esc timeout. The host moves the bytes; no I/O here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"
#include "vt/key_decoder.hpp"
#include "vt/renderer.hpp"

namespace rhombic {

// The bytes a host sends and the keys it gives, for a terminal that shows the 80x25 frame in
// its top-left corner with autowrap off and plain attributes.
class VtHostCore {
public:
    VtHostCore() = default;
    // The state of one terminal: two copies could not both be right about it.
    VtHostCore(const VtHostCore&) = delete;
    VtHostCore& operator=(const VtHostCore&) = delete;

    // Autowrap off and plain attributes when they are not yet in force; "" while they are.
    std::string setupBytes();
    // The bytes that show `frame`: the set-up when it is needed, then only what changed.
    std::string frameBytes(const ScreenBuffer& frame) { return setupBytes() + render(frame); }
    // Only what changed since the last frame (renderer.hpp), with no set-up.
    std::string render(const ScreenBuffer& frame) { return renderer_.render(frame); }
    // The terminal's modes were given back meanwhile: the next frame sets them up again.
    void forgetSetup() { setupSent_ = false; }
    // What the terminal shows is no longer known: the next frame is drawn whole.
    void forgetScreen() { renderer_.forget(); }
    // How many rows of the frame the window holds (24 or 25); a change means a full redraw.
    void setShownRows(int rows) { renderer_.setShownRows(rows); }

    // The oldest key decoded and not yet taken. When none is left, `read` fills a buffer with
    // the input bytes that wait, never waiting itself, and returns how many it gave; they are
    // decoded and the oldest key, if any, is taken.
    template <typename Read>
    std::optional<KeyPress> takeKey(Read read) {
        if (std::optional<KeyPress> key = decoder_.next()) return key;
        std::array<unsigned char, 4096> buffer;   // a whole terminal input buffer at once
        const std::size_t count = read(std::span<unsigned char>(buffer));
        feed(std::span<const unsigned char>(buffer.data(), count));
        return decoder_.next();
    }
    // One wait for input: `waitForInput(timeoutMs)` returns false when its timeout ran out.
    // With nothing but the user to wait for there is none (-1), so a waiting host wakes for
    // nothing; with half an escape sequence read it is a moment, after which the sequence is
    // taken as typed (a lone ESC is Esc).
    template <typename WaitForInput>
    void wait(WaitForInput waitForInput) {
        if (!waitForInput(waitTimeoutMs())) decoder_.inputQuiet();
    }
    // No more input will come: half a sequence already read is taken as typed.
    void inputEnded() { decoder_.inputQuiet(); }

private:
    void feed(std::span<const unsigned char> bytes);
    int waitTimeoutMs() const { return decoder_.waitingForQuiet() ? escapeQuietMs : -1; }

    KeyDecoder decoder_;
    Renderer renderer_;
    bool setupSent_ = false;
};

}  // namespace rhombic
