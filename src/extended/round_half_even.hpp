// Round to nearest with ties to even: the one rule behind every rounding of the soft-float and
// of the number text. Pure.
#pragma once

#include <compare>

namespace rhombic {

// Whether a value cut down to `kept` rounds up to kept + 1, from how the part cut off compares
// with half a unit of kept's last place. Without branches: which way a rounding goes is random.
constexpr bool roundsUpToEven(std::strong_ordering cutAgainstHalf, bool keptIsOdd) {
    const bool above = cutAgainstHalf > 0;
    const bool tie = cutAgainstHalf == 0;
    return above | (tie & keptIsOdd);
}

// The same, from the part cut off and the half unit themselves.
template <typename Unsigned>
constexpr bool roundsUpToEven(const Unsigned& cut, const Unsigned& half, bool keptIsOdd) {
    return roundsUpToEven(cut <=> half, keptIsOdd);
}

}  // namespace rhombic
