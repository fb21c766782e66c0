// The page's resistors against rhombic-calc termination --buildable for the same power,
// rating and series, byte for byte, and the model's share of the power in the networks.
#include "page/page_resistors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"

namespace rhombic {
namespace {

// The "buildable" member of the page's JSON, which ends the object.
std::string buildablePart(const std::string& json) {
    const std::string_view name = "\"buildable\":";
    const std::size_t at = json.find(name);
    if (at == std::string::npos) return {};
    return json.substr(at + name.size(), json.size() - at - name.size() - 1);
}

TEST(PageResistors, BuildableIsTerminationBuildable) {
    struct Case {
        std::string_view name;
        Single pepWatts;
        Single resistorWatts;
        ResistorSeries series;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases{
        {"E24", 1500.0f, 100.0f, ResistorSeries::E24,
         {"--pep", "1500", "--resistor-watts", "100", "--series", "e24"}},
        {"E12", 400.0f, 12.5f, ResistorSeries::E12,
         {"--pep", "400", "--resistor-watts", "12.5", "--series", "e12"}},
        // too few resistors for the screen's network, and none buildable within the rating
        {"TooFew", 10.0f, 100.0f, ResistorSeries::E24,
         {"--pep", "10", "--resistor-watts", "100", "--series", "e24"}},
        {"NoneWithinRating", 100000.0f, 0.01f, ResistorSeries::E12,
         {"--pep", "100000", "--resistor-watts", "0.01", "--series", "e12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"rhombic-calc", "termination"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"--buildable", "--format", "json"});
        const CalcRun run = runCalc(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string json = pageResistorsJson(c.pepWatts, c.resistorWatts, c.series, 0.4);
        EXPECT_EQ(buildablePart(json) + "\n", run.out);
    }
}

TEST(PageResistors, ModelShareSizesTheNetworksAndNoShareLeavesNone) {
    const std::string shared = pageResistorsJson(1000.0f, 100.0f, ResistorSeries::E24, 0.25);
    EXPECT_NE(shared.find("\"termination_w\":250,"), std::string::npos) << shared;
    // 0.2 % of the share, 2 W of 1000: the text to the watt
    EXPECT_NE(shared.find("\"texts\":{\"termination_w\":\"250\","), std::string::npos) << shared;
    EXPECT_NE(shared.find("\"networks\":[{"), std::string::npos) << shared;
    const std::string none = pageResistorsJson(1000.0f, 100.0f, ResistorSeries::E24, 0);
    EXPECT_NE(none.find("\"networks\":[],"), std::string::npos) << none;
}

TEST(PageResistors, OverflowIsAnErrorNotAThrow) {
    const std::string json = pageResistorsJson(3e38f, 1e-38f, ResistorSeries::E24, 0.5);
    EXPECT_EQ(json.rfind("{\"error\":\"the calculation failed: error ", 0), 0u) << json;
}

}  // namespace
}  // namespace rhombic
