// The results screen of whole runs, row by row: message row, eight result lines, question.
#include "design/results_screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "screen/console.hpp"
#include "screen/headless_terminal.hpp"
#include "support/case_name.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

constexpr std::string_view title = "                     The RHOMBIC Calculation Program";
constexpr std::string_view question = "            Do you want a new calculation?  < Y / N >";
constexpr std::string_view outsideRange =
    "The calculation was outside range - The number of quarterwaves is set to be 55";
constexpr std::string_view tooWide =
    "    The antenna is to wide using the minimum 9 quarterwaves sidelength.";
constexpr std::string_view tooLong =
    "    The antenna is to long using the minimum 9 quarterwaves sidelength.";

// The eight lines up to the number: label, "=" in column 41; then the unit behind it.
struct LineFrame {
    std::string_view label;
    std::string_view unit;
};
constexpr std::array<LineFrame, 8> lineFrames{{
    {"            Number of Quarterwaves      =", ""},
    {"            Wirelength on each leg      =", "m."},
    {"            Wirelength on each side     =", "m."},
    {"            The antennas Leg Angle      =", "degrees"},
    {"            dB Gain without termination =", ""},
    {"            dB Gain with termination    =", ""},
    {"            The antennas maximum with   =", "m."},
    {"            The antennas maximum length =", "m."},
}};

struct ResultsCase {
    std::string_view name;
    std::string_view script;
    std::string_view message;               // row 3
    std::array<std::string_view, 8> shown;  // the number texts, trailing blank trimmed
};

// The whole screen: title, message, the lines on rows 5 to 19, the question on row 23.
std::string expectedScreen(const ResultsCase& c) {
    std::array<std::string, 25> rows{};
    rows[0] = title;
    rows[2] = c.message;
    for (std::size_t at = 0; at < lineFrames.size(); ++at) {
        const LineFrame& frame = lineFrames[at];
        std::string& row = rows[4 + 2 * at];
        row.append(frame.label).append(" ").append(c.shown[at]);
        if (!frame.unit.empty()) row.append(" ").append(frame.unit);
    }
    rows[22] = question;
    std::string text;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        text += rows[at];
        if (at + 1 < rows.size()) text += '\n';
    }
    return text;
}

void PrintTo(const ResultsCase& c, std::ostream* out) { *out << c.script; }

class ResultsScreenTest : public ScriptedRun, public testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsScreenTest, ShowsTheWholeScreen) {
    run(GetParam().script);
    EXPECT_EQ(screenText(), expectedScreen(GetParam()));
    EXPECT_EQ(cursor(), (Position{24, 1}));
    EXPECT_TRUE(waitingForKey());
}

INSTANTIATE_TEST_SUITE_P(
    EachOutcome, ResultsScreenTest,
    testing::Values(
        ResultsCase{"Fitted", "n14.2<ret>150<ret>400<ret>", "",
                    {"31", "327.46", "163.73", "54", "10.9", "16", "148.67", "291.77"}},
        // 18.625 is halfway and goes to the even hundredth
        ResultsCase{"OutsideRange", "n14.2<ret>1000<ret>1000<ret>", outsideRange,
                    {"55", "580.99", "290.49", "43.5", "12.5", "18.62", "215.29", "539.63"}},
        // the design of 9 quarter waves, which does not fit
        ResultsCase{"TooWide", "n14.2<ret>60<ret>50<ret>", tooWide,
                    {"9", "95.07", "47.54", "104", "5.2", "9", "74.92", "58.53"}},
        ResultsCase{"TooLong", "n14.2<ret>100<ret>50<ret>", tooLong,
                    {"9", "95.07", "47.54", "104", "5.2", "9", "74.92", "58.53"}}),
    caseName<ResultsCase>);

INSTANTIATE_TEST_SUITE_P(
    TinyAntennas, ResultsScreenTest,
    testing::Values(
        // below 0.1: the exponent form
        ResultsCase{"CentimetreWires", "n100000<ret>1<ret>1<ret>", outsideRange,
                    {"55", "8E-002", "4E-002", "43.5", "12.5", "18.62", "3E-002", "8E-002"}},
        // about 1e-27 m rounds to 0
        ResultsCase{"RoundedToZero", "n1E30<ret>1<ret>1<ret>", outsideRange,
                    {"55", "0", "0", "43.5", "12.5", "18.62", "0", "0"}}),
    caseName<ResultsCase>);

INSTANTIATE_TEST_SUITE_P(
    NewCalculation, ResultsScreenTest,
    testing::Values(
        // the reset empties the "U" that the first search left
        ResultsCase{"FitsAfterOutsideRange",
                    "n14.2<ret>1000<ret>1000<ret>" "y14.2<ret>150<ret>400<ret>", "", {"31", "327.46", "163.73", "54", "10.9", "16", "148.67", "291.77"}},
        ResultsCase{"FitsAfterTermination", "y1000<ret>10<ret>y14.2<ret>150<ret>400<ret>", "",
                    {"31", "327.46", "163.73", "54", "10.9", "16", "148.67", "291.77"}}),
    caseName<ResultsCase>);

TEST_F(ScriptedRun, ResultsOverflowReportStandsBelowTheTitle) {
    run("n1E-37<ret>1<ret>1<ret>");
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(row(1), title);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "Error 6  at pgm-ctr: 201");
    EXPECT_EQ(row(5), "");
}

TEST_F(ScriptedRun, ResultsShowALegWireBeyondTheLargestSingle) {
    // 9 quarter waves of 2.2e37 m: the side, width and length are Singles, but twice the
    // side, about 4e38 m, is only ever an Extended and is shown without a failure
    run("n3.375E-36<ret>1<ret>1<ret>");
    EXPECT_TRUE(waitingForKey());
    EXPECT_EQ(row(3), tooWide);
    // 2 x 1.999999936e38 (the Single side), rounded to hundredths in Extended
    EXPECT_EQ(row(7), "            Wirelength on each leg      = 3.999999872114277E+038 m.");
}

TEST(ShowResults, WritesRows3To19AndLeavesTheCursorOnRow20) {
    HeadlessTerminal terminal;
    Console console(terminal);
    Worksheet sheet;
    sheet.frequencyMHz = 14.2f;
    sheet.maxWidthM = 60.0f;
    sheet.maxLengthM = 50.0f;
    const SearchOutcome outcome = searchQuarterWaves(sheet);
    console.moveCursor(2, 1, CheckSite::PromptMove);
    showResults(console, sheet, outcome);
    EXPECT_EQ(console.screen().cursor(), (Position{20, 1}));
    EXPECT_EQ(trimmedRow(console.screen(), 2), "");
    EXPECT_EQ(trimmedRow(console.screen(), 3), tooWide);
    EXPECT_EQ(trimmedRow(console.screen(), 19).substr(0, 41), lineFrames[7].label);
    for (int n = 20; n <= 25; ++n) EXPECT_EQ(trimmedRow(console.screen(), n), "") << "row " << n;
}

}  // namespace
}  // namespace rhombic
