// What a builder wants from one NEC run: gain, direction, beam, feed, where the power goes,
// and whether the model can be trusted at all. Pure; works on the parsed output.
//
// Directions: elevation above the horizon (90 - theta) and azimuth from the beam axis, the
// deck's +x from the feed to the far corner, positive toward +y (NEC's phi), -180..180.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/grounds.hpp"
#include "export/nec_deck.hpp"
#include "model/nec_output.hpp"
#include "numbers/numbers.hpp"
#include "termination/termination.hpp"

namespace rhombic {

struct Direction {
    double elevationDeg = 0;
    double azimuthDeg = 0;
};

struct Lobe {
    double gainDbi = 0;
    Direction direction;
};

// Linear interpolation of the power gain between the grid points around `direction`, from the
// finest table that holds it; none where no table covers the direction.
std::optional<double> gainAt(const NecOutput& output, Direction direction);

// The gains along a cut at one elevation (azimuth -180..180) or through one azimuth and on
// over the zenith to the opposite side (elevation 0..180, where past 90 is the opposite
// azimuth), in steps of the finest grid; points no table covers are left out.
struct CutPoint {
    double angleDeg;   // azimuth, or elevation 0..180 over the zenith
    double gainDbi;
};
std::vector<CutPoint> azimuthCut(const NecOutput& output, double elevationDeg);
std::vector<CutPoint> elevationCut(const NecOutput& output, double azimuthDeg);

struct ElevationGain {
    double elevationDeg = 0;
    double axisDbi = 0;   // straight down the axis
    Lobe best;            // the best of any azimuth at that elevation
};

// SWR of the feed impedance on a line, and on 50 ohm through ideal baluns (which is the SWR
// on a line of 50 times the ratio: an ideal 12:1 on 50 ohm matches what a 600 ohm line does).
struct FeedFigures {
    std::complex<double> impedanceOhm;
    double swrOn600 = 0;
    double swrOn800 = 0;
    double swrOn50Via12To1 = 0;
    double swrOn50Via16To1 = 0;
};

// Where the input power goes, in watts as NEC gives them (for its 1 V source) and as shares
// of the input; the shares add up to 1.
struct PowerShares {
    double inputW = 0;
    double skyW = 0;           // radiated into the upper half-space (all of space in free space)
    double terminationW = 0;   // taken by the terminating resistor
    double wireLossW = 0;      // the conductors' own loss
    double groundLossW = 0;    // absorbed by a real ground
    double networkLossW = 0;   // in NT/TL networks; the project's decks have none
    double skyShare = 0;
    double terminationShare = 0;
    double wireLossShare = 0;
    double groundLossShare = 0;
    double networkLossShare = 0;
};

struct ModelFigures {
    Lobe peak;
    std::vector<Lobe> lobes;   // the peak's lobe, and its mirror when the beam is split
    bool split = false;
    double axisAtPeakElevationDbi = 0;
    std::vector<ElevationGain> atElevations;
    double frontToBackDb = 0;
    double frontToRearDb = 0;
    double azimuthBeamwidthDeg = 0;     // 360 where the gain never falls 3 dB all round
    double elevationBeamwidthDeg = 0;   // the whole cut where it never falls 3 dB
    FeedFigures feed;
    PowerShares power;
};

// The terminating load as the deck places it: a resistance on one segment of one tag.
struct TerminationLoad {
    int tag = terminationWireTag;
    int segmentInTag = terminationWireSegment;
    double resistanceOhm = static_cast<double>(terminationOhms);
};

// The elevations the figures show the gains at when none are asked for.
inline constexpr std::array<Single, 4> defaultElevationsDeg{5.0f, 10.0f, 15.0f, 20.0f};

struct FigureRequest {
    std::optional<TerminationLoad> termination;        // none for an unterminated deck
    std::vector<double> elevationsDeg{defaultElevationsDeg.begin(), defaultElevationsDeg.end()};
    std::optional<Ground> ground;                      // what the deck stands over, where known
};

enum class ValidityCheck {
    FeedResistancePositive,
    EfficiencyWithinRange,
    TerminationPowerNotNegative,
    SkyPowerWithinRadiated,
};

// A model the figures must not be shown for: which check failed, with the numbers, and what
// to do about it.
struct InvalidModel {
    ValidityCheck check;
    std::string detail;   // "feed resistance -1005.8 ohm"
    std::string remedy;
};

// What would help a model that NEC gets wrong, for the case at hand and never the change
// already made: a thinner wire where the segments are short beside its radius, finer
// segmentation where they are long, the corner wires where they are far shorter than the
// legs' segments, more height (or the poor ground, unless it is the ground already) over a
// real ground, and otherwise finer segmentation throughout.
std::string remedyFor(const NecOutput& output, const FigureRequest& request);

// "feed resistance > 0", "0 < efficiency <= 100 %", "termination power >= 0",
// "sky power <= radiated power".
std::string_view checkName(ValidityCheck check);

// Figures that cannot be worked out from this output (a pattern that does not cover the sky,
// a termination the currents table lacks); the message names what is missing.
struct FigureError {
    std::string message;
};

using FiguresResult = std::variant<ModelFigures, InvalidModel, FigureError>;

// The checks first, in the order of ValidityCheck, then the figures. The sky power is the
// upper half-space integral of the pattern, so a table must cover theta 0..90 (0..180 in free
// space) and phi all round.
FiguresResult modelFigures(const NecOutput& output, const FigureRequest& request);

// The share of the input power that the termination takes, from the load's current and the
// power budget alone (so a run with a few pattern directions gives it too); none where the
// currents lack the load or the input power is not positive.
std::optional<double> terminationShare(const NecOutput& output, const TerminationLoad& load);

// SWR of `load` on a line of real impedance `lineOhm` (> 0); infinite for a load with no
// resistance.
double standingWaveRatio(std::complex<double> load, double lineOhm);

// What each resistor of a termination network dissipates at full carrier: the termination's
// share of `pepWatts` spread over `resistorCount` equal resistors (> 0), and as a share of
// each one's `ratingWatts`.
struct ResistorLoad {
    double wattsEach = 0;
    double shareOfRating = 0;
};
ResistorLoad resistorLoad(double terminationShare, double pepWatts, double resistorCount,
                          double ratingWatts);

}  // namespace rhombic
