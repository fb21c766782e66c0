// nec2c's output read from arbitrary text, and the figures of whatever reads: an output that
// cannot be read gives one line naming its fault; one that reads holds only finite numbers,
// full pattern grids, gains within the bound for the structure's size, a feed impedance that
// is V/I and within a megohm, and a budget that balances; its figures are refused with a named check or a message, or every figure
// shown is a number in its range (an SWR may be infinite, never NaN) and the shares of the
// input power add up to 1, to the rounding of the printed budget.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"

namespace rhombic {
namespace {

void checkFinite(double value, std::string_view what) {
    if (!std::isfinite(value)) fuzzFail("every figure finite", std::string(what));
}

void checkRead(const NecOutput& output) {
    checkFinite(output.frequencyMHz, "frequency");
    fuzzCheck(output.frequencyMHz > 0, "a frequency above 0");
    fuzzCheck(!output.feeds.empty(), "a source read");
    for (const FeedPoint& feed : output.feeds) {
        checkFinite(std::abs(feed.impedanceOhm), "feed impedance");
        checkFinite(feed.powerW, "feed power");
        fuzzCheck(std::abs(feed.impedanceOhm) <= 1e6, "a feed impedance within a megohm");
        fuzzCheck(std::abs(feed.impedanceOhm * feed.currentA - feed.voltageV) <=
                      1e-3 * std::abs(feed.voltageV),
                  "a feed impedance that is V/I");
    }
    const PowerBudget& budget = output.budget;
    const double spent = budget.radiatedW + budget.structureLossW + budget.networkLossW;
    fuzzCheck(std::fabs(budget.inputW - spent) <=
                  1e-3 * (std::fabs(budget.inputW) + std::fabs(budget.radiatedW) +
                          std::fabs(budget.structureLossW) + std::fabs(budget.networkLossW)),
              "a budget that balances");
    checkFinite(output.enclosingRadiusM, "the enclosing radius");
    const double bound = gainBoundDbi(output);
    for (const PatternTable& table : output.patterns) {
        fuzzCheck(table.thetaCount > 0 && table.phiCount > 0, "a pattern of one point or more");
        fuzzCheck(table.gains.size() == static_cast<std::size_t>(table.thetaCount) *
                                            static_cast<std::size_t>(table.phiCount),
                  "a pattern is a full grid");
        for (const PatternGain& gain : table.gains) {
            checkFinite(gain.totalDb, "a pattern gain");
            fuzzCheck(gain.totalDb <= bound, "every gain within the bound for the structure's size",
                      std::to_string(gain.totalDb));
        }
    }
}

void checkSwr(double swr, std::string_view what) {
    fuzzCheck(!std::isnan(swr) && swr >= 1, "an SWR of 1 or more, or infinite", std::string(what));
}

void checkLobe(const Lobe& lobe) {
    checkFinite(lobe.gainDbi, "a lobe's gain");
    fuzzCheck(lobe.direction.elevationDeg >= -90 && lobe.direction.elevationDeg <= 90,
              "a lobe's elevation within -90..90", std::to_string(lobe.direction.elevationDeg));
    fuzzCheck(lobe.direction.azimuthDeg >= -180 && lobe.direction.azimuthDeg <= 180,
              "a lobe's azimuth within -180..180", std::to_string(lobe.direction.azimuthDeg));
}

void checkFigures(const ModelFigures& figures) {
    checkLobe(figures.peak);
    fuzzCheck(!figures.lobes.empty(), "the peak's lobe listed");
    for (const Lobe& lobe : figures.lobes) checkLobe(lobe);
    for (const ElevationGain& at : figures.atElevations) checkLobe(at.best);
    checkFinite(figures.frontToBackDb, "front-to-back");
    checkFinite(figures.frontToRearDb, "front-to-rear");
    fuzzCheck(figures.azimuthBeamwidthDeg >= 0 && figures.azimuthBeamwidthDeg <= 360,
              "an azimuth beamwidth within 0..360", std::to_string(figures.azimuthBeamwidthDeg));
    fuzzCheck(figures.elevationBeamwidthDeg >= 0 && figures.elevationBeamwidthDeg <= 180,
              "an elevation beamwidth within 0..180",
              std::to_string(figures.elevationBeamwidthDeg));
    fuzzCheck(figures.feed.impedanceOhm.real() > 0, "a feed resistance above 0 shown");
    checkSwr(figures.feed.swrOn600, "on 600 ohm");
    checkSwr(figures.feed.swrOn800, "on 800 ohm");
    checkSwr(figures.feed.swrOn50Via12To1, "on 50 ohm through 12:1");
    checkSwr(figures.feed.swrOn50Via16To1, "on 50 ohm through 16:1");
    const PowerShares& power = figures.power;
    for (const double share : {power.skyShare, power.terminationShare, power.wireLossShare,
                               power.groundLossShare, power.networkLossShare}) {
        checkFinite(share, "a share of the input power");
    }
    fuzzCheck(power.terminationShare >= 0, "the termination takes no negative share");
    const double sum = power.skyShare + power.terminationShare + power.wireLossShare +
                       power.groundLossShare + power.networkLossShare;
    // up to the rounding of nec2c's printed budget, which the reader holds to 1e-3
    fuzzCheck(std::fabs(sum - 1) <= 2e-3 + 1e-12, "the shares of the input add up to 1",
              std::to_string(sum));
}

void checkResult(const FiguresResult& result) {
    if (const auto* figures = std::get_if<ModelFigures>(&result)) {
        checkFigures(*figures);
    } else if (const auto* invalid = std::get_if<InvalidModel>(&result)) {
        fuzzCheck(!invalid->detail.empty() && !invalid->remedy.empty(),
                  "an invalid model names its numbers and the remedy");
    } else {
        fuzzCheck(!std::get<FigureError>(result).message.empty(), "a figure error says why");
    }
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::variant<NecOutput, OutputError> parsed = parseNecOutput(text);
    if (const auto* error = std::get_if<OutputError>(&parsed)) {
        fuzzCheck(!error->message.empty() && error->message.find('\n') == std::string::npos,
                  "an unreadable output gives one line", error->message);
        return 0;
    }
    const NecOutput& output = std::get<NecOutput>(parsed);
    checkRead(output);
    checkResult(modelFigures(output, FigureRequest{TerminationLoad{}, {5, 10, 15, 20}, std::nullopt}));
    checkResult(modelFigures(output, FigureRequest{std::nullopt, {5, 10, 15, 20}, Ground::Poor}));
    return 0;
}
