// Two frames -> the escape bytes that turn the first into the second. Pure.
#pragma once

#include <string>

#include "console/screen_buffer.hpp"

namespace rhombic {

std::string renderDiff(const ScreenBuffer& shown, const ScreenBuffer& next);

}  // namespace rhombic
