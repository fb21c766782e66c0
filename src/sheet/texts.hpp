// The title that heads every screen.
#pragma once

#include <string_view>

namespace rhombic {

inline constexpr std::string_view titleText = "The RHOMBIC Calculation Program";
static_assert(titleText.size() == 31);

}  // namespace rhombic
