// The NEC-2 input deck of a design: the rhombus as wires over a chosen ground, fed at one
// end of its length and terminated (or not) at the other. Pure.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/calculation.hpp"
#include "export/grounds.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

inline constexpr Single defaultHeightM = 20.0f;
inline constexpr Single defaultWireDiameterMm = 2.0f;
inline constexpr Ground defaultGround = Ground::Average;

// Where a terminated deck loads the termination (terminationOhms): across the far corner, on
// the first segment of wire 4.
inline constexpr int terminationWireTag = 4;
inline constexpr int terminationWireSegment = 1;

// What the model adds to the design: each the user's choice, or none for the default.
struct ModelOptions {
    std::optional<Single> heightM;
    std::optional<Single> wireDiameterMm;
    std::optional<Ground> ground;
    std::optional<bool> terminated;   // the default: terminated
    // the run's, for the built antenna on another frequency; the design's when none
    std::optional<Single> frequencyMHz = std::nullopt;
    // the legs' segments per wavelength, the corner wires half a segment long: 20 (lambda/20
    // legs, lambda/40 corners) when none; the convergence test's denser decks
    std::optional<int> segmentsPerWavelength = std::nullopt;
};

// What a deck is run for.
enum class DeckPurpose {
    Listing,           // by hand: the pattern every 2 degrees
    Figures,           // the model's figures: the termination's current printed, the sky every
                       // 2 degrees and averaged, and every degree from the horizon up to 40
                       // degrees within 45 degrees of the axis, where the main lobes lie
    AverageGainTest,   // the model's accuracy: free space, no termination and no wire loss,
                       // the pattern at the nodes of a Gauss-Legendre rule fine enough for
                       // the rhombus's size, which integrate it over the sphere exactly
                       // (0 dB when accurate)
};

// The deck for `purpose`: comment cards naming every input, then GW (and GS when the lengths
// are not in metres), GE, GN, LD, PT (for the figures), EX, FR, RP and EN. Cards are fields
// separated by one blank, real fields always with a point or an exponent; at any frequency,
// with a height and a wire of sensible size, no card is longer than 78 columns, the most
// every engine reads. The same inputs give the same bytes. `version` names the program in
// the first comment.
std::string necDeck(const DesignResult& design, const ModelOptions& options,
                    std::string_view version, DeckPurpose purpose = DeckPurpose::Listing);

// One RP card's grid: theta from the zenith and phi from the axis, a start, a count and a
// step each, in degrees.
struct PatternGrid {
    double thetaStartDeg = 0;
    int thetaCount = 1;
    double thetaStepDeg = 0;
    double phiStartDeg = 0;
    int phiCount = 1;
    double phiStepDeg = 0;
};

// A quick deck for a search: the figures' deck with only the pattern of `pattern` (the few
// directions a goal reads) and the termination's current, so nec2c spends its time on the
// currents alone.
std::string necDeck(const DesignResult& design, const ModelOptions& options,
                    std::string_view version, const PatternGrid& pattern);

// `deck` with its RP cards and its EN card replaced by one RP card for each of `grids`
// and an EN card: the same structure, run, ground and loads, another pattern.
std::string withPatternCards(std::string_view deck, std::span<const PatternGrid> grids);

}  // namespace rhombic
