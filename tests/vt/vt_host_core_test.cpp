// VtHostCore: the set-up once per terminal, reads only when no key is left, the Esc timeout.
#include "vt/vt_host_core.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"
#include "vt/key_decoder.hpp"
#include "vt/vt.hpp"

namespace rhombic {

// key_decoder_test.cpp defines the same inline function; if both are linked into one program, the
// two bodies must stay identical.
inline void PrintTo(const KeyPress& key, std::ostream* out) {
    *out << "{" << int{key.charCode} << ", " << int{key.scanCode} << "}";
}

namespace {

const std::string setup = std::string(vt::plainAttributes) + std::string(vt::autowrapOff);

// Input that arrives in reads: each takeKey that reads gets the next chunk, if any.
class Input {
public:
    // Keeps views, not copies, so the text must outlive this object; string literals do.
    explicit Input(std::initializer_list<std::string_view> chunks) : chunks_(chunks) {}
    std::optional<KeyPress> takeKey(VtHostCore& core) {
        return core.takeKey([this](std::span<unsigned char> buffer) {
            ++reads;
            // A read with no chunk left returns 0 bytes but has already been counted. A chunk must
            // fit into the buffer, as the copy below goes by the chunk's length.
            if (next_ == chunks_.size()) return std::size_t{0};
            const std::string_view chunk = chunks_[next_++];
            return static_cast<std::size_t>(std::copy(chunk.begin(), chunk.end(), buffer.begin()) -
                                            buffer.begin());
        });
    }
    int reads = 0;

private:
    std::vector<std::string_view> chunks_;
    std::size_t next_ = 0;
};

TEST(VtHostCore, SetsTheTerminalUpBeforeTheFirstFrameAndAgainOnlyWhenForgotten) {
    VtHostCore core;
    const ScreenBuffer blank;
    const std::string first = core.frameBytes(blank);
    EXPECT_EQ(first.substr(0, setup.size()), setup);
    EXPECT_EQ(core.frameBytes(blank), "");
    core.forgetSetup();
    // Set-up and screen contents are forgotten separately: this gives the set-up without a redraw,
    // and forgetScreen() below gives the redraw without the set-up.
    EXPECT_EQ(core.frameBytes(blank), setup) << "the screen itself is still known";
    core.forgetScreen();
    EXPECT_EQ(core.frameBytes(blank), first.substr(setup.size()));
}

TEST(VtHostCore, ReadsOnlyOnceTheKeysDecodedAreTaken) {
    VtHostCore core;
    Input input{"ab", "c"};
    EXPECT_EQ(input.takeKey(core), (KeyPress{'a', 0}));
    EXPECT_EQ(input.takeKey(core), (KeyPress{'b', 0}));
    EXPECT_EQ(input.reads, 1);
    EXPECT_EQ(input.takeKey(core), (KeyPress{'c', 0}));
    EXPECT_EQ(input.takeKey(core), std::nullopt);
    // The first read brought a and b, the second c, and the third found nothing, which gives no
    // key.
    EXPECT_EQ(input.reads, 3);
}

TEST(VtHostCore, WaitsWithoutTimeoutUnlessHalfASequenceAwaitsTheEscTimeout) {
    VtHostCore core;
    Input input{"\x1b", "[D", "\x1b"};
    int timeoutMs = 0;
    const auto waitFor = [&timeoutMs](bool inputCame) {
        return [&timeoutMs, inputCame](int timeout) {
            timeoutMs = timeout;
            return inputCame;
        };
    };
    core.wait(waitFor(true));
    // With nothing pending the timeout is -1, a wait without limit; an unfinished sequence changes
    // it to escapeQuietMs.
    EXPECT_EQ(timeoutMs, -1);

    EXPECT_EQ(input.takeKey(core), std::nullopt);   // ESC: the start of ESC [ D, or Esc?
    core.wait(waitFor(true));
    EXPECT_EQ(timeoutMs, escapeQuietMs);
    EXPECT_EQ(input.takeKey(core), (KeyPress{0, scan::left})) << "the rest came in time";

    EXPECT_EQ(input.takeKey(core), std::nullopt);
    // Returning false tells the core that the time ran out, which settles the pending ESC as the
    // Esc key for the next takeKey.
    core.wait(waitFor(false));
    EXPECT_EQ(timeoutMs, escapeQuietMs);
    EXPECT_EQ(input.takeKey(core), (KeyPress{charcode::escape, 0})) << "nothing more came";
    core.wait(waitFor(true));
    EXPECT_EQ(timeoutMs, -1);
}

TEST(VtHostCore, TheEndOfInputTakesHalfASequenceAsTyped) {
    VtHostCore core;
    Input input{"\x1b["};
    EXPECT_EQ(input.takeKey(core), std::nullopt);
    // No more bytes can complete ESC [ now, so both come out as typed keys; without this call the
    // core would go on holding them.
    core.inputEnded();
    EXPECT_EQ(input.takeKey(core), (KeyPress{charcode::escape, 0}));
    EXPECT_EQ(input.takeKey(core), (KeyPress{'[', 0}));
}

}  // namespace
}  // namespace rhombic
