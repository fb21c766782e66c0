// The text nec2c writes, read into figures by its section headings and labels. Pure: text in,
// structured data out; no I/O.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhombic {

enum class Environment { FreeSpace, FiniteGround, PerfectGround };

// One source of "ANTENNA INPUT PARAMETERS": tag, segment, and the figures at it.
struct FeedPoint {
    int tag = 0;
    int segment = 0;
    std::complex<double> voltageV;
    std::complex<double> currentA;
    std::complex<double> impedanceOhm;
    double powerW = 0;
};

// "POWER BUDGET": structure loss is what the loads take (the wire's conductivity is a load
// too); radiated power is input less structure and network loss, the ground's share included.
struct PowerBudget {
    double inputW = 0;
    double radiatedW = 0;
    double structureLossW = 0;
    double networkLossW = 0;
    double efficiencyPercent = 0;
};

// One row of "CURRENTS AND LOCATION": the segment's number in the structure, its tag and
// its number within the tag (from the wire table), and its current.
struct SegmentCurrent {
    int segment = 0;
    int tag = 0;
    int segmentInTag = 0;
    std::complex<double> currentA;
};

// The averaging line under a pattern (RP with A = 1): the mean power gain, linear, over the
// solid angle NEC used, (solidAnglePi * pi) steradians.
struct AveragePowerGain {
    double gain = 0;
    double solidAnglePi = 0;
};

// One pattern value: power gains in dBi (NEC writes -999.99 where there is no field, as at
// the horizon over a real ground).
struct PatternGain {
    double verticalDb = 0;
    double horizontalDb = 0;
    double totalDb = 0;
};

// One "RADIATION PATTERNS" table, a full regular grid: theta from the zenith, phi from +x
// toward +y, in degrees. NEC prints theta fastest; gains[phiIndex * thetaCount + thetaIndex].
struct PatternTable {
    double thetaStartDeg = 0;
    double thetaStepDeg = 0;
    int thetaCount = 0;
    double phiStartDeg = 0;
    double phiStepDeg = 0;
    int phiCount = 0;
    std::vector<PatternGain> gains;
    std::optional<AveragePowerGain> average;

    double thetaDeg(int index) const { return thetaStartDeg + thetaStepDeg * index; }
    double phiDeg(int index) const { return phiStartDeg + phiStepDeg * index; }
    const PatternGain& at(int thetaIndex, int phiIndex) const {
        return gains[static_cast<std::size_t>(phiIndex * thetaCount + thetaIndex)];
    }
};

// Everything read from one output of one frequency.
struct NecOutput {
    double frequencyMHz = 0;
    Environment environment = Environment::FreeSpace;
    std::vector<FeedPoint> feeds;
    std::vector<SegmentCurrent> currents;   // empty when the deck asked for none (PT -1)
    PowerBudget budget;
    std::vector<PatternTable> patterns;     // one a RP card, in the deck's order
    bool currentsAsked = true;              // false where a PT -1 card leaves them out
    // The radius of a sphere about the structure and, over a ground, its image (centred on
    // the ground): what bounds the gain.
    double enclosingRadiusM = 0;
    // The segments' extremes, from "SEGMENTATION DATA": what the model's accuracy rests on.
    double shortestSegmentM = 0;
    double longestSegmentM = 0;
    double thickestRadiusM = 0;
};

// Why an output cannot be read: the section and, where there is one, the line (1-based).
struct OutputError {
    std::string message;   // "line 1361, POWER BUDGET: no number after \"INPUT POWER\""
};

// Reads nec2c's output of one frequency and trusts none of it. A section that is missing, a
// figure that is absent, malformed or not finite, a pattern table that is not the full grid
// its RP card asks for, an output that ends before the EN card, a second frequency or one
// that is not the FR card's, a feed whose impedance is not V/I or past a megohm, a budget
// that does not balance, a gain above what a structure of its size can direct
// (Harrington's (ka)^2 + 2ka, doubled over a ground), or two tables that disagree on one
// direction: each is an error
// naming the section and line; nothing is ever taken as zero.
std::variant<NecOutput, OutputError> parseNecOutput(std::string_view text);

// The same, and the output's echo of the data cards must be `deck`'s own, card for card
// (the FR card's frequency, each RP card's grid): an output of another deck is an error.
std::variant<NecOutput, OutputError> parseNecOutput(std::string_view text, std::string_view deck);

// The most a structure can direct into one direction, in dBi: Harrington's bound for an
// antenna inside a sphere of radius a, D <= (ka)^2 + 2ka (the spherical modes up to order
// ka; R. F. Harrington, "Effect of antenna size on gain, bandwidth, and efficiency", 1960),
// with a the output's enclosing radius. Over a ground the sphere holds the image as well,
// and the two fed as one put twice the directivity into the upper half-space over a
// perfect ground, no reflection being stronger than that one: 3 dB more. A power gain is
// never above the directivity. Never below a short dipole's 1.76 dBi.
double gainBoundDbi(const NecOutput& output);


// The whole of `field` as a double through strtod alone, for a standard library without the
// floating-point from_chars (emscripten's libc++ 13), where the reader uses it: the value
// from_chars gives, none where it reads none or leaves some over, and none for "inf" and
// "nan", which the reader refuses anyway. strtod in the "C" locale: the page never changes it.
std::optional<double> wholeDoubleByStrtod(std::string_view field);

}  // namespace rhombic
