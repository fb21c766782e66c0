// The numeric model: extended evaluation, single-precision storage, two-decimal rounding.
#pragma once

#include <limits>

namespace rhombic {

using Extended = long double;   // 64-bit significand, 15-bit exponent: every expression
using Single = float;           // every stored value
static_assert(std::numeric_limits<Extended>::digits == 64);
static_assert(std::numeric_limits<Single>::digits == 24);

// (2 - 2^-24) * 2^127: the smallest magnitude that rounds past the largest Single.
inline constexpr Extended singleOverflowAt = 0x1.ffffffp+127L;

// A stored value as an operand: exact, and written out so no promotion goes unseen.
constexpr Extended widen(Single value) { return static_cast<Extended>(value); }

enum class CheckSite : int;

// Nearest Single, ties to even; from singleOverflowAt up, the overflow failure at `site`.
Single storeSingle(Extended value, CheckSite site);

// round(100 * value) / 100 in Extended, ties to even, with no integer range limit.
Extended roundTo2(Extended value);

}  // namespace rhombic
