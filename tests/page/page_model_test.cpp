// The page's model on stored nec2c outputs: the figures' JSON reads back as the model's own
// figures, a refused model and an unreadable output are named, and nothing else comes along.
#include "page/page_model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "export/real_text.hpp"
#include "model/figures.hpp"
#include "model/model_test_data.hpp"
#include "model/nec_output.hpp"
#include "model/pattern_plot.hpp"

namespace rhombic {
namespace {

// The number after "name": in `json`, read back as a double.
double member(const std::string& json, std::string_view name) {
    const std::string key = "\"" + std::string(name) + "\":";
    const std::size_t at = json.find(key);
    EXPECT_NE(at, std::string::npos) << name << " in " << json;
    return at == std::string::npos ? 0 : std::strtod(json.c_str() + at + key.size(), nullptr);
}

TEST(PageModel, FiguresReadBackAsTheModelsOwn) {
    const std::string stored = storedOutput("terminated_14.2.out");
    const PageModel model = pageModel(stored, true, "14.2 MHz");
    FigureRequest request;
    request.termination = TerminationLoad{};
    const FiguresResult result = modelFigures(std::get<NecOutput>(parseNecOutput(stored)), request);
    const ModelFigures& figures = std::get<ModelFigures>(result);
    const std::string& json = model.figuresJson;
    EXPECT_EQ(member(json, "peak_dbi"), figures.peak.gainDbi);
    EXPECT_EQ(member(json, "peak_elevation_deg"), figures.peak.direction.elevationDeg);
    EXPECT_EQ(member(json, "peak_azimuth_deg"), figures.peak.direction.azimuthDeg);
    EXPECT_EQ(member(json, "axis_at_peak_elevation_dbi"), figures.axisAtPeakElevationDbi);
    EXPECT_EQ(member(json, "front_to_back_db"), figures.frontToBackDb);
    EXPECT_EQ(member(json, "feed_resistance_ohm"), figures.feed.impedanceOhm.real());
    EXPECT_EQ(member(json, "feed_reactance_ohm"), figures.feed.impedanceOhm.imag());
    EXPECT_EQ(member(json, "swr_600"), figures.feed.swrOn600);
    EXPECT_EQ(member(json, "swr_800"), figures.feed.swrOn800);
    EXPECT_EQ(member(json, "swr_50_via_16_to_1"), figures.feed.swrOn50Via16To1);
    EXPECT_EQ(member(json, "termination_share"), figures.power.terminationShare);
    EXPECT_EQ(member(json, "ground_loss_share"), figures.power.groundLossShare);
    ASSERT_EQ(figures.atElevations.size(), 4u);
    EXPECT_NE(json.find("\"elevations\":[{\"elevation_deg\":5,\"axis_dbi\":" +
                        generalText(figures.atElevations[0].axisDbi, 17)),
              std::string::npos) << json;
    EXPECT_NE(json.find(figures.split ? "\"split\":true," : "\"split\":false,"), std::string::npos);
    EXPECT_NE(json.find("\"verdict\":\"This design splits its beam 8\u00b0 either side of the "
                        "axis: \u221219.1 dBi straight ahead.\",\"seek_better\":"
                        "\"Find the best rhombus for this site\"}"),
              std::string::npos) << json;
    EXPECT_TRUE(model.azimuthSvg.starts_with("<?xml"));
    EXPECT_TRUE(model.elevationSvg.starts_with("<?xml"));
    EXPECT_NE(model.azimuthSvg, model.elevationSvg);
    EXPECT_EQ(model.patternCsv, patternCsv(std::get<NecOutput>(parseNecOutput(stored))));
}

TEST(PageModel, NamesWhatStopsTheFiguresAndDrawsNothing) {
    struct RefusedCase {
        std::string_view name;
        std::string output;
        std::string_view start;
    };
    const RefusedCase cases[] = {
        {"FeedResistanceNegative", storedOutput("terminated_3.6.out"),
         "{\"invalid\":\"feed resistance > 0\",\"detail\":\""},
        {"NotNecOutput", "no \"output\" at all\n", "{\"error\":\""},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PageModel model = pageModel(c.output, true, "title");
        EXPECT_TRUE(model.figuresJson.starts_with(c.start)) << model.figuresJson;
        EXPECT_TRUE(model.figuresJson.ends_with("\"}")) << model.figuresJson;
        EXPECT_EQ(model.azimuthSvg, "");
        EXPECT_EQ(model.elevationSvg, "");
        EXPECT_EQ(model.patternCsv, "");
    }
}

}  // namespace
}  // namespace rhombic

namespace rhombic {
namespace {

// The page's second run: its deck is the stored deck with the refinement's pattern cards,
// and an output of it that does not read leaves the figures of the first run alone.
TEST(PageModel, TheRefinementDeckAndItsFigures) {
    const std::string stored = storedOutput("terminated_14.2.out");
    const std::string deck = storedOutput("terminated_14.2.nec");
    const std::string finer = pageRefinementDeck(deck, stored, true);
    EXPECT_EQ(finer.substr(0, finer.find("\nRP ")), deck.substr(0, deck.find("\nRP ")));
    EXPECT_NE(finer.find("\nRP 0 13 13 1000 "), std::string::npos) << finer;   // about the peak
    EXPECT_NE(finer.find(" 90.0 0.25 0.25\nEN\n"), std::string::npos) << finer;   // the rear
    EXPECT_EQ(pageRefinementDeck(deck, "", true), "");
    EXPECT_EQ(pageModel(stored, "not an output", true, "t").figuresJson,
              pageModel(stored, true, "t").figuresJson);
}

}  // namespace
}  // namespace rhombic

namespace rhombic {
namespace {

// The text `name` has under "texts" in `json` (the figures' own, which come last).
std::string shownText(const std::string& json, std::string_view name) {
    const std::size_t texts = json.rfind("\"texts\":{");
    const std::string key = "\"" + std::string(name) + "\":\"";
    const std::size_t at = json.find(key, texts);
    if (texts == std::string::npos || at == std::string::npos) return "<none>";
    const std::size_t from = at + key.size();
    return json.substr(from, json.find('"', from) - from);
}

// Without a convergence the texts carry the usual digits; with three runs that agree they
// carry every digit the figure has, a direction the refinement's; where a denser run gives
// nothing there are no spreads and the convergence is null.
TEST(PageModel, TheTextsCarryTheDigitsTheSpreadsSupport) {
    const std::string stored = storedOutput("terminated_14.2.out");
    const std::string usual = pageModel(stored, true, "t").figuresJson;
    const PageRuns same{stored, ""};
    const std::string steady = pageConvergedModel({same, same, same}, true, "t").figuresJson;
    const std::string broken =
        pageConvergedModel({same, same, PageRuns{"cut short", ""}}, true, "t").figuresJson;
    struct Case {
        std::string_view name;
        std::string_view usualText;
        std::string_view steadyText;
    };
    const Case cases[] = {
        {"feed_resistance_ohm", "750", "754.1"},
        {"front_to_back_db", "26", "25.63"},
        {"peak_elevation_deg", "11.0", "11.0"},
        {"termination_share", "39.9", "39.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(shownText(usual, c.name), c.usualText) << usual;
        EXPECT_EQ(shownText(steady, c.name), c.steadyText) << steady;
        EXPECT_EQ(shownText(broken, c.name), c.usualText);
    }
    EXPECT_EQ(usual.find("\"convergence\""), std::string::npos);
    EXPECT_NE(steady.find("\"feed_resistance_ohm_spread\":0,"), std::string::npos) << steady;
    EXPECT_NE(steady.find("\"convergence\":[{\"figure\":\"peak_dbi\",\"label\":"),
              std::string::npos) << steady;
    EXPECT_NE(broken.find("\"convergence\":null,"), std::string::npos) << broken;
    EXPECT_EQ(broken.find("_spread\""), std::string::npos);
}

}  // namespace
}  // namespace rhombic
