// The average-gain test's figure: the mean power gain over the sphere, from the pattern its
// deck asks for at the nodes of a Gauss-Legendre rule. Pure.
#pragma once

#include <optional>

#include "model/nec_output.hpp"

namespace rhombic {

// The mean gain over the whole sphere in dB (0 dB for an accurate lossless model), from
// tables that are the average-gain deck's: one a node of the rule above the plane of the
// wires, in order, each with phi 0 to 180 in the rule's steps; the rhombus's two mirror
// planes give the rest of the sphere. None where the tables are not that rule's.
std::optional<double> sphereAverageGainDb(const NecOutput& output);

}  // namespace rhombic
