// The key decoder on arbitrary input and arbitrary quiet moments: it never yields more keys
// than bytes it was fed, at any point, and once the input is quiet it runs dry.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "vt/key_decoder.hpp"
#include "fuzz_check.hpp"

namespace {

// Takes every key the decoder has ready; more than the bytes fed so far is the fault.
void drain(rhombic::KeyDecoder& decoder, std::size_t fed, std::size_t& keys) {
    while (const std::optional<rhombic::KeyPress> key = decoder.next()) {
        ++keys;
        if (keys > fed) {
            rhombic::fuzzFail("at most one key per byte", std::to_string(keys) + " keys from " +
                                                              std::to_string(fed) + " bytes");
        }
    }
}

}  // namespace

// The input is pairs: a control byte (bit 0: the input falls quiet before the byte; bit 1:
// the keys ready are taken after it) and the byte that the terminal sends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rhombic::KeyDecoder decoder;
    std::size_t fed = 0;
    std::size_t keys = 0;
    for (std::size_t at = 0; at + 1 < size; at += 2) {
        const std::uint8_t control = data[at];
        if (control & 1u) decoder.inputQuiet();
        decoder.feed(data[at + 1]);
        ++fed;
        if (control & 2u) drain(decoder, fed, keys);
    }
    decoder.inputQuiet();
    drain(decoder, fed, keys);
    return 0;
}
