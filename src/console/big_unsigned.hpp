// Arbitrary-size unsigned integers for exact decimal conversion. Pure.
#pragma once

namespace rhombic {
}  // namespace rhombic
