// The search's goal: the lattice's Singles, the quick deck and its output read.
#include "model/rhombus_goal.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "export/real_text.hpp"
#include "model/figures.hpp"
#include "numbers/number_parse.hpp"
#include "termination/resistor_count.hpp"

namespace rhombic {
namespace {

// The front sector of the peak goal: 0 to 40 degrees up, 45 degrees either side of the axis.
constexpr PatternGrid frontSector{50, 41, 1, -45, 61, 1.5};

}  // namespace

// Going through text drops the binary error that arithmetic leaves on a lattice value:
// 12.340000000000002 and 12.34 both become "12.34" and so the same Single. The fit test and the
// deck both convert here, so they work on one rhombus.
Single latticeSingle(double value) {
    return storeSingle(parseNumber(fixedText(value, 2)), CheckSite::LatticeValue);
}

DesignResult siteRhombus(Single frequencyMHz, Single maxWidthM, Single maxLengthM, Single sideM,
                         Single legAngleDeg) {
    // The site's limits play no part in this calculation. They are written into the sheet
    // afterwards and compared with the width and length it worked out.
    DesignResult result = calculateGivenRhombus(frequencyMHz, sideM, legAngleDeg);
    Worksheet& sheet = result.sheet;
    sheet.maxWidthM = maxWidthM;
    sheet.maxLengthM = maxLengthM;
    // Only a failure is written here: when both limits hold, the outcome of calculateGivenRhombus
    // stands. A rhombus over both limits reports TooWide.
    if (sheet.maxWidthM < sheet.antennaWidthM) {
        result.outcome = SearchOutcome::TooWide;
    } else if (sheet.maxLengthM < sheet.antennaLengthM) {
        result.outcome = SearchOutcome::TooLong;
    }
    return result;
}

RhombusSearchSpace siteSearchSpace(Single lowestMHz, Single maxWidthM, Single maxLengthM,
                                   const std::vector<Single>& heightsM) {
    RhombusSearchSpace space;
    // The search derives its shortest side from this frequency's quarter wave, which is longest at
    // the lowest frequency.
    space.frequencyMHz = static_cast<double>(lowestMHz);
    space.maxWidthM = static_cast<double>(maxWidthM);
    space.maxLengthM = static_cast<double>(maxLengthM);
    for (const Single height : heightsM) space.heightsM.push_back(static_cast<double>(height));
    // Captured by value, because the search calls this after siteSearchSpace has returned and its
    // parameters are gone.
    space.fits = [=](double sideM, double legAngleDeg) {
        return siteRhombus(lowestMHz, maxWidthM, maxLengthM, latticeSingle(sideM),
                           latticeSingle(legAngleDeg))
                   .outcome == SearchOutcome::Fitted;
    };
    return space;
}

std::vector<GoalMode> goalModes(std::span<const HopMode> modes, int count,
                                const ElevationWindow& window) {
    std::vector<GoalMode> chosen;
    for (const HopMode& listed : modes) {
        if (static_cast<int>(chosen.size()) == count) break;
        GoalMode goal{clippedToWindow(listed, window), {}};
        const double low = static_cast<double>(goal.mode.lowElevationDeg);
        const double high = static_cast<double>(goal.mode.highElevationDeg);
        // A range of 3.2 to 6.7 degrees gives 4, 5 and 6.
        for (double degree = std::ceil(low); degree <= high; ++degree) {
            goal.elevationsDeg.push_back(degree);
        }
        // A range of 4.2 to 4.8 holds no whole degree: its middle, 4.5, rounds up to 5. One of 0.1
        // to 0.4 would round to 0 and is raised to 1.
        if (goal.elevationsDeg.empty()) {
            goal.elevationsDeg.push_back(std::max(1.0, std::floor((low + high) / 2 + 0.5)));
        }
        chosen.push_back(std::move(goal));
    }
    return chosen;
}

RhombusGoal pathGoal(std::span<const GoalMode> modes, GoalFold over) {
    RhombusGoal goal{GoalKind::Path, 0, over, {}};
    for (const GoalMode& mode : modes) {
        goal.pathElevationsDeg.insert(goal.pathElevationsDeg.end(), mode.elevationsDeg.begin(),
                                      mode.elevationsDeg.end());
    }
    // Sorting comes first because unique drops only neighbouring duplicates, and goalGrid takes
    // the front and back as the lowest and highest. Modes sampled at 4, 5, 6 and 5, 6, 7 leave 4,
    // 5, 6, 7. Exact comparison works as these are whole degrees.
    std::vector<double>& elevations = goal.pathElevationsDeg;
    std::sort(elevations.begin(), elevations.end());
    elevations.erase(std::unique(elevations.begin(), elevations.end()), elevations.end());
    return goal;
}

std::optional<double> meanOfGains(std::span<const std::optional<double>> gains) {
    return foldGoal(gains, GoalFold::Mean);
}

std::optional<double> meanAxisGain(const NecOutput& output, std::span<const double> elevationsDeg) {
    std::vector<std::optional<double>> gains;
    // A missing gain goes in as an empty entry, which makes the whole mean none instead of
    // averaging the rest.
    for (const double elevation : elevationsDeg) gains.push_back(gainAt(output, {elevation, 0}));
    return meanOfGains(gains);
}

PatternGrid goalGrid(const RhombusGoal& goal) {
    if (goal.kind == GoalKind::Peak) return frontSector;
    if (goal.kind == GoalKind::Path) {
        // Theta runs down from the zenith, so the grid starts at the highest elevation. Elevations
        // 4 to 7 give theta 83 to 86: a start of 83 and 4 points a degree apart. Degrees between
        // separate modes are computed too, though meanAxisGain reads only the sampled ones.
        const double lowest = goal.pathElevationsDeg.front();
        const double highest = goal.pathElevationsDeg.back();
        return {90 - highest, static_cast<int>(highest - lowest) + 1, 1, 0, 1, 0};
    }
    return {90 - goal.elevationDeg, 1, 0, 0, 1, 0};
}

std::string quickDeck(Single frequencyMHz, Single maxWidthM, Single maxLengthM,
                      const RhombusCandidate& candidate, const ModelOptions& options,
                      const RhombusGoal& goal, std::string_view version) {
    const DesignResult design = siteRhombus(frequencyMHz, maxWidthM, maxLengthM,
                                            latticeSingle(candidate.sideM),
                                            latticeSingle(candidate.legAngleDeg));
    return necDeck(design, options, version, goalGrid(goal));
}

QuickFigures readQuick(const NecOutput& output, const RhombusGoal& goal,
                       const std::optional<TerminationRating>& rating) {
    // The tests below are negated comparisons so that a NaN resistance or efficiency is rejected
    // as well.
    QuickFigures quick;
    // the checks a quick run can make: the feed and the efficiency
    if (output.feeds.empty() || !(output.feeds.front().impedanceOhm.real() > 0) ||
        !(output.budget.efficiencyPercent > 0 && output.budget.efficiencyPercent <= 100)) {
        return quick;
    }
    if (goal.kind == GoalKind::Axis) {
        quick.goalDbi = gainAt(output, {goal.elevationDeg, 0});
    } else if (goal.kind == GoalKind::Path) {
        quick.goalDbi = meanAxisGain(output, goal.pathElevationsDeg);
    } else if (!output.patterns.empty()) {
        // The starting value is the one printed for no field, so a table with no field anywhere
        // gives -999.99 as its goal, not none.
        double peak = -999.99;
        for (const PatternGain& gain : output.patterns.front().gains) {
            peak = std::max(peak, gain.totalDb);
        }
        quick.goalDbi = peak;
    }
    if (rating) {
        const std::optional<double> share = terminationShare(output, TerminationLoad{});
        // With a rating given, a run whose termination share can't be found loses its goal as
        // well, so it counts as rejected.
        if (!share) return {};
        quick.ratingShare =
            resistorLoad(*share, rating->pepWatts, rating->count, rating->ratingWatts)
                .shareOfRating;
    }
    return quick;
}

CandidateGoal candidateGoal(std::span<const std::optional<QuickFigures>> runs, GoalFold over) {
    std::vector<std::optional<double>> goals;
    CandidateGoal candidate;
    bool complete = true;
    for (const std::optional<QuickFigures>& run : runs) {
        if (!run) complete = false;
        goals.push_back(run ? run->goalDbi : std::nullopt);
        if (run) candidate.ratingShare = std::max(candidate.ratingShare, run->ratingShare);
    }
    // The rating only withholds `value`. With the worst-case fold, gains of 12 and 14 dBi and
    // shares of 0.8 and 1.1 give a goalDbi of 12, a ratingShare of 1.1 and no value; a share of
    // exactly 1 still passes.
    const std::optional<double> goal = foldGoal(goals, over);
    if (complete) candidate.goalDbi = goal;
    if (goal && candidate.ratingShare <= 1) candidate.value = goal;
    return candidate;
}

TerminationRating ratedTermination(Single pepWatts, Single resistorWatts, CheckSite site) {
    const TerminationResult screen = calculateTermination(pepWatts, resistorWatts);
    // Half the PEP serves only to count the resistors; the rating returned keeps the full PEP. For
    // 100 W the count is made at 50 W, while readQuick later hands 100 W to resistorLoad.
    const Single halfPep = storeSingle(widen(pepWatts) / 2, site);
    return {resistorsNeeded(screen.sheet, screen.outcome, halfPep, resistorWatts),
            static_cast<double>(pepWatts), static_cast<double>(resistorWatts)};
}

}  // namespace rhombic
