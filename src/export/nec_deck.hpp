// The NEC-2 input deck of a design: the rhombus as wires over a chosen ground, fed at one
// end of its length and terminated (or not) at the other. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/calculation.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

enum class Ground { Average, Poor, Good, Free, Perfect };

// "average", "poor", "good", "free", "perfect"; none for any other name.
std::optional<Ground> groundNamed(std::string_view name);

inline constexpr Single defaultHeightM = 20.0f;
inline constexpr Single defaultWireDiameterMm = 2.0f;
inline constexpr Ground defaultGround = Ground::Average;

// What the model adds to the design; each `...Given` tells whether the user chose it.
struct ModelOptions {
    Single heightM = defaultHeightM;
    bool heightGiven = false;
    Single wireDiameterMm = defaultWireDiameterMm;
    bool wireDiameterGiven = false;
    Ground ground = defaultGround;
    bool groundGiven = false;
    bool terminated = true;
    bool terminationGiven = false;
};

// The deck: comment cards naming every input, then GW (and GS when the lengths are not in
// metres), GE, GN, LD, EX, FR, RP and EN. Cards are fields separated by one blank, real
// fields always with a point or an exponent; at any frequency, with a height and a wire
// of sensible size, no card is longer than 78 columns, the most every engine reads. The
// same inputs give the same bytes. `version` names the program in the first comment.
std::string necDeck(const DesignResult& design, const ModelOptions& options,
                    std::string_view version);

}  // namespace rhombic
