// The directions at which a pattern is sampled to integrate it over the sphere exactly: Gauss
// and Legendre's nodes in cos(theta), equal steps in phi. Pure.
#pragma once

#include <vector>

namespace rhombic {

// One node of the rule: x = cos(theta) and its weight; the weights of a rule add up to 2.
struct QuadratureNode {
    double x = 0;
    double weight = 0;
};

// The `count` (>= 1) Gauss-Legendre nodes on -1..1, from x near 1 (theta near 0) down. With
// `count` nodes in theta and 2 * count equal steps in phi, the rule integrates exactly every
// function on the sphere of degree below 2 * count.
std::vector<QuadratureNode> gaussLegendre(int count);

// The theta nodes (even) that integrate the power pattern of a structure inside a sphere of
// `radiusM` at `wavelengthM`: its field holds spherical modes up to order ka and little
// beyond, its power twice that, and a dozen more nodes take the tail. 14.2 MHz, 200 m: 72.
int averagingNodeCount(double radiusM, double wavelengthM);

// The steps of phi over half a turn for a rule of `nodeCount` thetas: at least as many, and
// a whole number of hundredths of a degree each, as an engine prints the angles (72: 2.5
// degrees; 102: 120, 1.5 degrees).
int averagingHalfTurnSteps(int nodeCount);

}  // namespace rhombic
