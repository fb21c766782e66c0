// The grounds a model may stand over: the one table that the deck's cards and comments and
// the tool's help all read. Pure.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rhombic {

enum class Ground { Average, Poor, Good, Free, Perfect };

struct GroundModel {
    Ground ground;
    std::string_view name;
    std::string_view permittivity;   // a real ground's relative permittivity; empty: ideal
    std::string_view conductivitySm;
    std::string_view idealNote;      // what an ideal ground is; empty for a real one
};

// Real grounds first, then the ideal ones, in the order the help lists them.
inline constexpr std::array<GroundModel, 5> groundModels{{
    {Ground::Average, "average", "13", "0.005", {}},
    {Ground::Poor, "poor", "5", "0.001", {}},
    {Ground::Good, "good", "20", "0.03", {}},
    {Ground::Perfect, "perfect", {}, {}, "a perfectly conducting plane"},
    {Ground::Free, "free", {}, {}, "free space, no ground"},
}};

// The row of `ground`; every Ground has one.
const GroundModel& groundModelOf(Ground ground);

// "average", "poor", "good", "free", "perfect"; none for any other name.
std::optional<Ground> groundNamed(std::string_view name);

// The ground in words: "relative permittivity 13, conductivity 0.005 S/m", or the ideal
// ground's note.
std::string groundDescription(const GroundModel& model);

}  // namespace rhombic
