// The numeric model: extended evaluation, single-precision storage, two-decimal rounding.
#pragma once

#include <limits>

#include "extended/extended.hpp"

namespace rhombic {

using Single = float;   // every stored value; every expression is an Extended
static_assert(std::numeric_limits<Single>::digits == 24 && std::numeric_limits<Single>::is_iec559);

// (2 - 2^-24) * 2^127: the smallest magnitude that rounds past the largest Single.
inline constexpr Extended singleOverflowAt = Extended::fromBits(0x407e, 0xffffff8000000000);

// A stored value as an operand: exact, and written out so no promotion goes unseen.
constexpr Extended widen(Single value) { return Extended::fromSingle(value); }

enum class CheckSite : int;

// Nearest Single, ties to even; from singleOverflowAt up, the overflow failure at `site`.
Single storeSingle(Extended value, CheckSite site);

// round(100 * value) / 100 in Extended, ties to even, with no integer range limit.
Extended roundTo2(Extended value);

}  // namespace rhombic
