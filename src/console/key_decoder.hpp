// Terminal input bytes -> KeyPress values. Pure; the caller owns the clock.
#pragma once

#include <optional>

#include "console/key_press.hpp"

namespace rhombic {

class KeyDecoder {
public:
    void feed(unsigned char byte);
    void inputQuiet();
    std::optional<KeyPress> next();
};

}  // namespace rhombic
