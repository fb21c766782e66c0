/*
 * Drives the optimizer as its caller would: the inputs go into the constructor, step() hands out a
 * batch of decks, take() gives back an output under a deck's index in that batch, and the next
 * step() goes on or comes back empty. An empty batch can mean a refusal or the end of the search,
 * so the tests also read refusal() and stateJson() to tell the two apart. No deck is run here:
 * empty outputs play the failed runs. The last test checks the JSON for a path between two
 * locators.
 */
#include "page/page_optimizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rhombic {
namespace {

PageSearchInputs smallSite() {
    PageSearchInputs inputs;
    inputs.site = {28.5f, 40, 80};
    return inputs;
}

PageSiteEntries outline(std::string corners, std::optional<Single> bearingDeg) {
    return {std::move(corners), 0, 0, bearingDeg};
}

// Inputs the search cannot take are refused in words, before any deck is asked for; those
// it can take are not.
TEST(PageOptimizer, RefusesWhatItCannotSearchInWords) {
    struct Case {
        std::string_view why;
        std::optional<PagePathEntries> path;
        std::optional<PageSiteEntries> site;
        std::string_view refusal;   // a part of it; "" for none
    };
    // Roomy enough for the smallest rhombus, unlike the 10 by 10 outline below: at 28.5 MHz a
    // quarter wave is about 2.63 m, so a side of 9 is about 23.7 m, longer than that outline's
    // diagonal of about 14.1.
    const std::string square = "0,0\n200,0\n200,200\n0,200\n";
    for (const Case& c : std::vector<Case>{
             {"a path", PagePathEntries{"JO31", "FN20", 2}, std::nullopt, ""},
             {"one place twice", PagePathEntries{"JO31", "jo31", 2}, std::nullopt,
              "the two places are the same"},
             {"no place", PagePathEntries{"JO31", "XX99", 2}, std::nullopt,
              "the place to ('XX99') is not a position: a position is a locator"},
             {"a site", std::nullopt, outline(square, 45.0f), ""},
             {"a site without a bearing", std::nullopt, outline(square, std::nullopt),
              "the site needs the bearing to the target, or the path to it"},
             {"a site bearing the path's", PagePathEntries{"JO31", "FN20", 2},
              outline(square, std::nullopt), ""},
             {"crossing edges", std::nullopt, outline("0,0\n200,200\n200,0\n0,200\n", 45.0f),
              "the site's outline: "},
             {"too small", std::nullopt, outline("0,0\n10,0\n10,10\n0,10\n", 45.0f),
              "the site leaves no room for the rhombus of 9 quarter waves"},
         }) {
        SCOPED_TRACE(c.why);
        PageSearchInputs inputs = smallSite();
        inputs.path = c.path;
        inputs.realSite = c.site;
        PageOptimizer optimizer(inputs);
        // A search for "" succeeds in whatever text it is given, so a case that expects no refusal
        // needs its own branch with an exact comparison.
        if (c.refusal.empty()) {
            EXPECT_EQ(optimizer.refusal(), "");
            EXPECT_FALSE(optimizer.step().empty());
        } else {
            EXPECT_NE(optimizer.refusal().find(c.refusal), std::string::npos) << optimizer.refusal();
            EXPECT_TRUE(optimizer.step().empty());
            EXPECT_NE(optimizer.stateJson().find("\"refused\":"), std::string::npos);
        }
    }
}

// Each candidate of a batch has a deck at every frequency; every run failing, the search
// ends with no best.
TEST(PageOptimizer, AsksForEachCandidateAtEveryFrequency) {
    PageSearchInputs inputs = smallSite();
    inputs.frequenciesMHz = {28.5f, 24.9f};
    PageOptimizer optimizer(inputs);
    const std::vector<std::string> batch = optimizer.step();
    // Without this stop an empty batch would pass both counts below, 0 being even and half of 0
    // being 0.
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(batch.size() % 2, 0u);
    const auto atLower = std::count_if(batch.begin(), batch.end(), [](const std::string& deck) {
        return deck.find("FR 0 1 0 0 24.9") != std::string::npos;
    });
    EXPECT_EQ(atLower, static_cast<std::ptrdiff_t>(batch.size() / 2));
    for (std::size_t index = 0; index < batch.size(); ++index) optimizer.take(index, "");
    EXPECT_TRUE(optimizer.step().empty());
    EXPECT_NE(optimizer.stateJson().find("\"best\":null"), std::string::npos);
    EXPECT_FALSE(optimizer.bestText(PageText::Deck));
}

TEST(PagePathJson, GivesThePathWithItsModesOrWhatIsWrong) {
    const std::string path = pagePathJson("JO31", "FN20");
    EXPECT_NE(path.find("\"aim_bearing_deg\":293.15604"), std::string::npos) << path;
    EXPECT_NE(path.find("\"modes\":[{\"mode\":\"3E\""), std::string::npos) << path;
    EXPECT_EQ(pagePathJson("JO31", "JO31"), "{\"error\":\"the two places are the same\"}");
    EXPECT_EQ(pagePathModeBands("JO31", "JO31", 2), "");
}

}  // namespace
}  // namespace rhombic
