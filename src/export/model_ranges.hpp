// The physical range of each modelling input, with the reason for it: what a deck is written
// for and nec2c is run on. The table's own calculations (design, termination, sweep) keep
// the interactive program's rules and never come here. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numbers/numbers.hpp"

namespace rhombic {

struct ModelRange {
    std::string_view option;   // "--height"
    Single lowest;             // 0 for "above 0"
    bool lowestIncluded;
    Single highest;
    std::string_view unit;
    std::string_view reason;
};

inline constexpr ModelRange heightRange{
    "--height", 0.0f, false, 300.0f, "m",
    "the wires stand above the ground, and the tallest masts that carry wire antennas reach "
    "some 300 m"};
inline constexpr ModelRange wireDiameterRange{
    "--wire-diameter", 0.1f, true, 30.0f, "mm",
    "thinner wire does not hold a span of a hundred metres; at 60 MHz the lambda/40 corner "
    "wires are 125 mm, 8 radii of a 31 mm wire, the shortest segment NEC's thin-wire model takes"};
inline constexpr ModelRange frequencyRange{
    "--frequency", 1.5f, true, 60.0f, "MHz",
    "the bands a rhombic serves, 160 m to 6 m, with a margin; below, a rhombus of any site is "
    "a fraction of a wave over a ground NEC handles poorly; above, a 400 m rhombus has over "
    "3000 segments, a matrix nec2c takes minutes over"};
inline constexpr ModelRange sideRange{
    "--side", 1.0f, true, 2000.0f, "m",
    "shorter is no rhombus on poles; 2 km sides are 10 wavelengths at 1.5 MHz, past any site"};
inline constexpr ModelRange legAngleRange{
    "--leg-angle", 10.0f, true, 170.0f, "degrees",
    "narrower, the rhombus folds into two parallel wires; wider, it flattens across the axis "
    "into two wires side by side"};

// None when `value` lies in `range`; else the one line that refuses it, naming the option,
// the value, the range and the reason: "--height: '500' is outside 0 to 300 m (above 0): the
// wires stand above the ground, ...".
std::optional<std::string> outsideRange(const ModelRange& range, Single value,
                                        std::string_view option = {});

}  // namespace rhombic
