// Two frames -> the escape bytes that turn the first into the second. Pure.
#include "console/renderer.hpp"

namespace rhombic {

std::string renderDiff(const ScreenBuffer&, const ScreenBuffer&) { return {}; }

}  // namespace rhombic
