// optimize's setup: the termination's rating sized before the search, the path planned.
#include "calc/commands/optimize/optimize_setup.hpp"

#include <algorithm>

#include "calc/exit_status.hpp"
#include "calc/texts.hpp"
#include "export/real_text.hpp"

namespace rhombic {

// Works on a copy, so one request can give decks at several heights while its own height stays as
// asked.
ModelOptions deckOptions(const OptimizeSetup& options, Single heightM) {
    ModelOptions model = options.request.model;
    model.heightM = heightM;
    return model;
}

// An unset choice counts as terminated; only an explicit false takes the termination away.
bool terminated(const OptimizeSetup& options) { return options.request.model.terminated.value_or(true); }

// With a plan the goal is built from goalModes, so planThePath must have run before this is
// called.
RhombusGoal goalOf(const OptimizeSetup& options) {
    const OptimizeRequest& optimize = options.request;
    if (options.plan) return pathGoal(options.goalModes, optimize.over);
    return {optimize.goal, static_cast<double>(optimize.elevationDeg), optimize.over, {}};
}

// Puts the tool's and the command's names before the message and ends the line, so callers pass
// the bare sentence without a newline.
CalcRun failed(int status, const std::string& message) {
    return {status,
            {},
            std::string(toolName) + ": " + std::string(optimizeWord) + ": " + message + "\n",
            {}};
}

// The setup keeps a reference to `request`, which must outlive it, and needs at least one
// frequency, as the smallest is read straight from the list. For 14, 7 and 21 MHz the order stays
// as given and lowestMHz is 7.
OptimizeSetup setupOf(const OptimizeRequest& request) {
    const OptimizeRequest& optimize = request;
    return {request, optimize.frequenciesMHz,
            *std::min_element(optimize.frequenciesMHz.begin(), optimize.frequenciesMHz.end()),
            optimize.heightsM.empty()
                ? std::vector<Single>{request.model.heightM.value_or(defaultHeightM)}
                : optimize.heightsM,
            std::nullopt,
            std::nullopt,
            {}};
}

// An empty result means carry on, whether there is no path or a good one.
std::optional<CalcRun> planThePath(OptimizeSetup& options) {
    const OptimizeRequest& request = options.request;
    if (!request.path) return std::nullopt;
    if (request.path->from == request.path->to) return failed(usageStatus, "--from and --to are the same place");
    options.plan = planPath(*request.path);
    options.goalModes = goalModes(options.plan->modes, request.modes, request.path->window);
    // Once this has passed, a plan comes with at least one mode, which goalOf and the report's
    // goal line build on.
    if (options.goalModes.empty()) {
        return failed(usageStatus, "the path has no mode from " +
                             shortestText(request.path->window.lowestDeg) + " to " +
                             shortestText(request.path->window.highestDeg) +
                             " deg to aim at (see rhombic-calc path)");
    }
    return std::nullopt;
}

std::optional<CalcRun> rateResistors(OptimizeSetup& options) {
    const OptimizeRequest& request = options.request;
    // True when exactly one of the two is positive: 1000 and 0 is refused, while 0 and 0 or 1000
    // and 30 go on.
    if ((request.pepWatts > 0) != (request.resistorWatts > 0)) {
        return failed(usageStatus, "--pep and --resistor-watts go together");
    }
    // Here both are positive or neither is, so the PEP alone decides; without a rating `resistors`
    // stays empty.
    if (request.pepWatts <= 0) return std::nullopt;
    // the termination screen's network, sized for half the PEP
    options.resistors =
        ratedTermination(request.pepWatts, request.resistorWatts, CheckSite::OptimizeScreenLoad);
    if (options.resistors->count == 0)
        return failed(usageStatus, "no network of these resistors takes half the PEP");
    return std::nullopt;
}

// One frequency and one height stand for the whole request: heights of 15, 20 and 25 m ask with
// 15.
SiteAsk siteAskOf(const OptimizeRequest& request) {
    const Single poleHeightM = request.heightsM.empty()
                                   ? request.model.heightM.value_or(defaultHeightM)
                                   : request.heightsM.front();
    return {optimizeWord, request.frequenciesMHz.front(), request.maxWidthM, request.maxLengthM,
            request.site, request.path, request.unit, static_cast<double>(poleHeightM)};
}

}  // namespace rhombic
