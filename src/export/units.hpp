// Feet at the edges: what the user gives in feet becomes metres before any calculation, and
// what is shown in feet is the stored metres converted. The foot is the international
// one, exactly 0.3048 m (381/1250).
#pragma once

#include <string_view>

#include "export/calculation.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

enum class DistanceUnit { Metres, Feet };

// "m" or "ft".
std::string_view unitWord(DistanceUnit unit);

// feet * 381 / 1250, stored; the overflow failure past the largest Single.
Single feetToMetres(Single feet);
// metres * 1250 / 381, stored.
Single metresToFeet(Single metres);

// The design with every length it shows (the site, the side, the width, the length, the
// quarter wave) in `unit`: a copy for writing out, never for calculating.
DesignResult designIn(const DesignResult& design, DistanceUnit unit);

}  // namespace rhombic
