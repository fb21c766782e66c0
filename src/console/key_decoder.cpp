// Terminal input bytes -> KeyPress values. Pure; the caller owns the clock.
#include "console/key_decoder.hpp"

namespace rhombic {

void KeyDecoder::feed(unsigned char) {}
void KeyDecoder::inputQuiet() {}
std::optional<KeyPress> KeyDecoder::next() { return std::nullopt; }

}  // namespace rhombic
