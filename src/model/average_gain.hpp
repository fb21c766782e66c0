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

// How far the figure may lie from 0 dB for an accurate model.
inline constexpr double averageGainToleranceDb = 0.2;

// The test on the output of its deck: the figure, none where the output gives none, and
// whether it passed (a figure within the tolerance; no figure fails).
struct AverageGainTest {
    std::optional<double> averageDb;
    bool passed = false;
};
AverageGainTest averageGainTest(const NecOutput& output);

}  // namespace rhombic
