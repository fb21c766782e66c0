// design, plan and nec: the design's text against the interactive program's results screen,
// in feet too, the deck's options, and a design outside its site written with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/texts.hpp"
#include "export/calculation.hpp"
#include "export/records.hpp"
#include "export/units.hpp"
#include "support/calc_lines.hpp"
#include "support/case_name.hpp"
#include "support/process_state.hpp"
#include "support/scripted_run.hpp"
#include "support/temporary_path.hpp"
#include "support/tool_run.hpp"

namespace rhombic {
namespace {

// The numbers stay text so that both programs parse the same characters themselves; a conversion
// here could hide a difference in how they read them.
struct DesignCase {
    std::string_view name;
    std::string_view frequency;   // typed and given as the option, character for character
    std::string_view maxWidth;
    std::string_view maxLength;
};

// GoogleTest finds this by argument lookup and prints the case with it when a test fails.
void PrintTo(const DesignCase& c, std::ostream* out) {
    *out << c.frequency << " MHz, " << c.maxWidth << " m, " << c.maxLength << " m";
}

class DesignText : public testing::TestWithParam<DesignCase> {};

// Types the case into the interactive program, gives the same values to the design command as
// options, and compares the two line by line. The screen is the reference, so no expected numbers
// are written down here.
TEST_P(DesignText, IsTheResultsScreenOfTheInteractiveProgram) {
    const DesignCase& c = GetParam();
    const RunResult screen = runScript(
        joined({"n", c.frequency, "<ret>", c.maxWidth, "<ret>", c.maxLength, "<ret>"}));
    // An assertion, not an expectation: a run that stopped elsewhere has no results screen to
    // compare with.
    ASSERT_TRUE(screen.waitingForKey);   // at the new-calculation question
    const ToolRun run =
        runTool(calcPath(), {"design", "--frequency", std::string(c.frequency), "--max-width",
                             std::string(c.maxWidth), "--max-length", std::string(c.maxLength),
                             "--format", "text"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The rows between the entries and the question below them; only these belong to the result.
    const std::vector<std::string> shown = shownRows(screen.screen, 3, 19);
    EXPECT_EQ(linesOf(run.out), shown);
    // Without this, two empty outputs would count as equal and the test would pass on nothing.
    EXPECT_GE(shown.size(), 8u);
}

// The widths 148.66578 and 148.66577 are neighbouring floats, about 0.000015 apart, so they catch
// a limit that is rounded or compared differently. In the last case D and E both mark an exponent:
// 2.85D1 is 28.5, 7.5e1 is 75 and 2E2 is 200. The large frequencies bring in lengths too small for
// the usual number format.
INSTANTIATE_TEST_SUITE_P(
    EachOutcomeAndTheWorkedCases, DesignText,
    testing::Values(DesignCase{"Fitted31", "14.2", "150", "400"},
                    DesignCase{"EqualWidthFits", "14.2", "148.66578", "400"},
                    DesignCase{"WidthJustOverGives29", "14.2", "148.66577", "400"},
                    DesignCase{"FittedAtNine", "14.2", "80", "1000"},
                    DesignCase{"OutsideRange", "14.2", "1000", "1000"},
                    DesignCase{"OutsideRangeAtTheExactMaxima", "14.2", "215.28847", "539.62531"},
                    DesignCase{"TooWide", "14.2", "60", "50"},
                    DesignCase{"TooLong", "14.2", "100", "50"},
                    DesignCase{"LengthsRoundToZero", "1E30", "1", "1"},
                    DesignCase{"ExponentFormAt100000MHz", "100000", "1", "1"},
                    DesignCase{"EightyMetres", "3.6", "600", "1600"},
                    DesignCase{"ExponentLetters", "2.85D1", "7.5e1", "2E2"}),
    caseName<DesignCase>);

// Feet in, feet out; in between the same metres as the metric line's. 1000 ft is 304.8 m,
// 0.3048 m a foot exactly.
TEST(CalcFeet, TheSameDesignWithItsLengthsInFeet) {
    // The conversions are checked first, since the expected values further down are built with
    // them. 1250 ft is exactly 381 m, so that pair must hold in both directions.
    EXPECT_EQ(feetToMetres(1000.0f), 304.8f);   // the Single nearest 304.8
    EXPECT_EQ(feetToMetres(1250.0f), 381.0f);
    EXPECT_EQ(metresToFeet(381.0f), 1250.0f);
    const Single widthFt = metresToFeet(150.0f);
    const Single lengthFt = metresToFeet(400.0f);
    const std::vector<std::string> feet{"rhombic-calc", "design", "--frequency", "14.2",
                                        "--max-width", shortestText(widthFt), "--max-length",
                                        shortestText(lengthFt), "--feet"};
    // The metres come from the feet values, not from 150 and 400: the command gets feet and
    // converts them, and a trip through feet and back may change the last digit.
    const DesignResult metric = calculateDesign(14.2f, feetToMetres(widthFt), feetToMetres(lengthFt));
    // The design is worked out in metres and only its result is turned into feet, so the unit
    // cannot change which design is chosen.
    const DesignResult shown = designIn(metric, DistanceUnit::Feet);
    const CalcRun json = runCalc(with(feet, {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    // The whole object is compared with the record built here; the searches after it pin single
    // keys and values, which a mistake common to both sides would otherwise hide.
    EXPECT_EQ(json.out, jsonObject(designRecord(shown, DistanceUnit::Feet)) + "\n");
    EXPECT_NE(json.out.find("\"quarter_waves\":31,"), std::string::npos);
    EXPECT_NE(json.out.find("\"side_ft\":" + shortestText(metresToFeet(metric.sheet.sideLengthM)) + ","),
              std::string::npos);
    // The pattern ends at the minus sign: it pins the key names and that the feed corner lies at
    // negative x, not the digits.
    EXPECT_NE(json.out.find("\"corners\":{\"feed\":{\"x_ft\":-"), std::string::npos);
    // No --format here, so these lines also show that text is the default form.
    const std::vector<std::string> lines = linesOf(runCalc(feet).out);
    EXPECT_EQ(lines[1], "            Wirelength on each leg      = 1074.36 ft.");
    EXPECT_EQ(lines[3], "            The antennas Leg Angle      = 54 degrees");
    // 196.85 by 164.04 ft is about 60 by 50 m, the site of the plan case in CalcDeck below;
    // 245.78893 ft is the 74.916466 m of its warning.
    const CalcRun plan = runCalc({"rhombic-calc", "plan", "--frequency", "14.2", "--max-width",
                                  "196.85", "--max-length", "164.04", "--feet"});
    EXPECT_EQ(plan.err, "rhombic-calc: plan: warning: the design does not fit the site: too "
                        "wide, 245.78893 ft where the site allows 196.85 ft\n");
    EXPECT_NE(plan.out.find(">side 155.96 ft<"), std::string::npos);
    // A side corner sits on the y axis at half the design's width: 245.78893 / 2 = 122.89 after
    // rounding.
    EXPECT_NE(plan.out.find(">(0, 122.89) ft<"), std::string::npos);
}

// Searches the NEC deck for what the options should leave in it. CM cards are comments to the
// engine, so the height, ground and wire can be read there as text.
TEST(CalcDeck, FollowsItsOptions) {
    const std::vector<std::string> line{"nec", "--frequency", "14.2", "--max-width", "150",
                                        "--max-length", "400", "--ground", "poor",
                                        "--unterminated", "--height", "15.5"};
    const ToolRun first = runTool(calcPath(), line);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out.find('\t'), std::string::npos);
    EXPECT_NE(first.out.find("CM height 15.5 m\n"), std::string::npos);
    // Stops after the colon, so the ground's constants may change without breaking this test.
    EXPECT_NE(first.out.find("CM ground poor: "), std::string::npos);
    EXPECT_EQ(first.out.find("LD 4 "), std::string::npos);   // no termination load
    // No diameter is given on the line, and the card has to say that the value is the default.
    EXPECT_NE(first.out.find("CM copper wire, diameter 2 mm (default)"), std::string::npos);
}

TEST(CalcDeck, ADesignOutsideItsSiteIsWrittenWithAWarning) {
    struct Case {
        std::string_view command;
        std::string_view width;
        std::string_view length;
        // Compared with the whole of standard error, so an empty text demands silence.
        std::string_view warning;   // empty: none
    };
    // The plan case exceeds the site both ways, yet the warning names the width alone: about 192
    // ft of length, from the side of 155.96 ft and the half width of 122.89 ft in the feet test,
    // against 164.04 ft.
    const Case cases[] = {
        {"nec", "600", "50",
         "rhombic-calc: nec: warning: the design does not fit the site: too long, 58.531254 m "
         "where the site allows 50 m\n"},
        {"plan", "60", "50",
         "rhombic-calc: plan: warning: the design does not fit the site: too wide, 74.916466 m "
         "where the site allows 60 m\n"},
        {"nec", "150", "400", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        const CalcRun run = runCalc({"rhombic-calc", std::string(c.command), "--frequency", "14.2",
                                     "--max-width", std::string(c.width), "--max-length",
                                     std::string(c.length)});
        // A misfit is a warning only: the status stays 0 and the output is still written, with the
        // warning kept apart on standard error.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.warning);
        EXPECT_FALSE(run.out.empty());
    }
}

}  // namespace
}  // namespace rhombic
