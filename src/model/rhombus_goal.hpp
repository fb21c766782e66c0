// The goal of the rhombus search for one site: a candidate's rhombus and its quick deck, and
// what nec2c's output of that deck says of it (the gain on the axis, the peak in the front
// sector or the mean gain on the axis over a path's mode elevations, the resistors' share of
// their rating), folded over the frequencies. Runs no engine;
// rhombic-calc and the page both search with it, so they find the same design.
//
// A candidate lies on a lattice of centimetres and hundredths of a degree; its side and angle
// become Singles through their two-decimal text, as `model --side` reads them, so the printed
// values give the same rhombus and the same figures.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/calculation.hpp"
#include "export/nec_deck.hpp"
#include "model/nec_output.hpp"
#include "model/rhombus_search.hpp"
#include "numbers/numbers.hpp"
#include "path/hop_modes.hpp"

namespace rhombic {

enum class GoalKind { Axis, Peak, Path };

struct RhombusGoal {
    GoalKind kind = GoalKind::Axis;
    double elevationDeg = 10;        // the axis goal's; at most 89
    GoalFold over = GoalFold::Worst;
    std::vector<double> pathElevationsDeg;   // the path goal's: whole degrees, ascending,
                                             // distinct, not empty
};

// A mode of the path goal: its range within the window, and the whole degrees sampled on it,
// ascending: those from its low end to its high end, or, where none lies between them, the
// whole degree nearest its middle (never below 1).
struct GoalMode {
    HopMode mode;
    std::vector<double> elevationsDeg;
};

// The lowest `count` of `modes` (as hopModes lists them for `window`) as the goal samples
// them; fewer where the path has fewer. Precondition: count >= 1.
std::vector<GoalMode> goalModes(std::span<const HopMode> modes, int count,
                                const ElevationWindow& window);

// The path goal on `modes`' elevations, each sampled once however many modes share it.
// Precondition: modes not empty.
RhombusGoal pathGoal(std::span<const GoalMode> modes, GoalFold over);

// The mean of the gains on the axis at `elevationsDeg`, in dBi as the output gives them;
// none where the output lacks one of them. Precondition: elevationsDeg not empty.
std::optional<double> meanAxisGain(const NecOutput& output, std::span<const double> elevationsDeg);

// The mean of `gains`, none where one is missing: the fold over the elevations.
// Precondition: gains not empty.
std::optional<double> meanOfGains(std::span<const std::optional<double>> gains);

// The termination network the search must keep within its rating: `count` resistors of
// `ratingWatts` each, at `pepWatts`.
struct TerminationRating {
    double count = 0;
    double pepWatts = 0;
    double ratingWatts = 0;
};

// The termination screen's network for `pepWatts` and resistors of `resistorWatts`, counted
// as the fewest resistors that keep it within their rating at half the PEP (`site` stores
// that half); a count of 0 where no network takes it.
TerminationRating ratedTermination(Single pepWatts, Single resistorWatts, CheckSite site);

// A lattice value (two decimals) as the Single its text reads as.
Single latticeSingle(double value);

// The rhombus of `sideM` and `legAngleDeg` at `frequencyMHz` on the site: Fitted, or TooWide
// before TooLong, by the figures a report prints (an equal width or length fits).
DesignResult siteRhombus(Single frequencyMHz, Single maxWidthM, Single maxLengthM, Single sideM,
                         Single legAngleDeg);

// The space of the site's search at `lowestMHz` over `heightsM` (not empty), a rhombus fitting
// by siteRhombus on the lattice's Singles.
RhombusSearchSpace siteSearchSpace(Single lowestMHz, Single maxWidthM, Single maxLengthM,
                                   const std::vector<Single>& heightsM);

// The directions the goal reads: the axis at its elevation, the front sector (0 to 40
// degrees up, 45 degrees either side of the axis), or the axis every degree from the path's
// lowest elevation to its highest.
PatternGrid goalGrid(const RhombusGoal& goal);

// The quick deck of `candidate` at `frequencyMHz` on the site, with `options` (its height the
// candidate's).
std::string quickDeck(Single frequencyMHz, Single maxWidthM, Single maxLengthM,
                      const RhombusCandidate& candidate, const ModelOptions& options,
                      const RhombusGoal& goal, std::string_view version);

// What one quick run says of a candidate at one frequency: its goal, none for an invalid
// model (no feed resistance, an efficiency outside 0..100 %), and the share of its rating
// that each resistor takes (0 without a rating).
struct QuickFigures {
    std::optional<double> goalDbi;
    double ratingShare = 0;
};

// `rating` only for a terminated deck.
QuickFigures readQuick(const NecOutput& output, const RhombusGoal& goal,
                       const std::optional<TerminationRating>& rating);

// A candidate over its frequencies, the runs in the frequencies' order (none: not run).
struct CandidateGoal {
    std::optional<double> value;     // the search's: none when rejected or over the rating
    std::optional<double> goalDbi;   // over the frequencies, the rating aside; none unless
                                     // every run was made and accepted
    double ratingShare = 0;          // the most any frequency asks of a resistor
};
CandidateGoal candidateGoal(std::span<const std::optional<QuickFigures>> runs, GoalFold over);

}  // namespace rhombic
