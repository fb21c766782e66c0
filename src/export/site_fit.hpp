// How a design misses its site, for the commands that write it out all the same.
#pragma once

#include <string>

#include "export/calculation.hpp"
#include "export/units.hpp"

namespace rhombic {

// "too wide, 74.916466 m where the site allows 60 m", "too long, ..."; "" for a design that
// fits. Lengths in `unit`.
std::string misfitText(const DesignResult& design, DistanceUnit unit);

}  // namespace rhombic
