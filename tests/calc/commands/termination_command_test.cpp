// termination: its text against the interactive program's termination screen, and the
// buildable networks beside it.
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

// Kept as text for the same reason as in the design cases: the same characters are typed at the
// screen and given as options.
struct TerminationCase {
    std::string_view name;
    std::string_view pep;
    std::string_view resistorWatts;
};

void PrintTo(const TerminationCase& c, std::ostream* out) {
    *out << c.pep << " W, " << c.resistorWatts << " W";
}

class TerminationText : public testing::TestWithParam<TerminationCase> {};

// Takes the lines the interactive program shows below the entries and expects the same from the
// command. The number of lines differs from case to case, so the end of the block has to be
// searched for.
TEST_P(TerminationText, IsTheTerminationScreenOfTheInteractiveProgram) {
    const TerminationCase& c = GetParam();
    const RunResult screen =
        runScript(joined({"y", c.pep, "<ret>", c.resistorWatts, "<ret>"}));
    // The screen has to be complete before it is searched, or the loop below could take in a
    // half-drawn one.
    ASSERT_TRUE(screen.waitingForKey);   // at the continue question or the any-key prompt
    // Below the entries, up to the question or the prompt.
    int last = 11;
    // Looks one row ahead, so last ends on the row before the question or prompt. The bound comes
    // first in the condition: at the bottom row the search stops without asking for a row past it.
    while (last < screenRows && trimmedRow(screen.screen, last + 1).find("Do you want") ==
                                    std::string::npos &&
           trimmedRow(screen.screen, last + 1).find("Hit any key") == std::string::npos) {
        ++last;
    }
    const ToolRun run = runTool(calcPath(), {"termination", "--pep", std::string(c.pep),
                                             "--resistor-watts", std::string(c.resistorWatts)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> shown = shownRows(screen.screen, 11, last);
    EXPECT_EQ(linesOf(run.out), shown);
    // Guards against an empty block on both sides, which would compare as equal.
    EXPECT_FALSE(shown.empty());
}

// The count is half the PEP over the rating of one resistor: 1000 W at 10 W gives 50, and at 30 W
// gives 16.67, printed with many digits. 160 W at 10 W gives exactly 8, with no fraction, while
// 100 W gives 5, too few.
INSTANTIATE_TEST_SUITE_P(
    NetworkAndTooFew, TerminationText,
    testing::Values(TerminationCase{"Network1000And10", "1000", "10"},
                    TerminationCase{"LongCountsRunOntoMoreRows", "1000", "30"},
                    TerminationCase{"ExactlyEightResistors", "160", "10"},
                    TerminationCase{"TooFew", "100", "10"}),
    caseName<TerminationCase>);

// The screen's lines stay as they are, the networks follow them; where the screen finds too
// few resistors, the networks show what the given ones can build.
TEST(CalcBuildable, NetworksFollowTheScreensLines) {
    // firstScreenLine is expected with or without --buildable; firstNetwork is the first line
    // under the heading of the networks.
    struct Case {
        std::string_view pep;
        std::string_view watts;
        std::string_view series;
        std::string_view firstScreenLine;
        std::string_view firstNetwork;
    };
    // The watts each are half the PEP over the count: 750 / 8 = 93.75, 500 / 17 = 29.41 and 10 / 3
    // = 3.33. The totals are judged against 800 ohm: 17 x 47 = 799 is close, 3 x 270 = 810 is 1.25
    // % over, and 2 x 390 = 780 is 2.5 % under and so left out.
    const Case cases[] = {
        {"1500", "100", "e24",
         "   The resistors is to few! Please increase the power output next time!",
         "  8 resistors: 1 string of 8 x 100 ohm = 800 ohm; 93.75 W each, 93.75 % of 100 W"},
        {"1000", "30", "e24",
         "       You have to use 16.66666603088379 non-inductive resistors of 768 Ohm.",
         "  17 resistors: 1 string of 17 x 47 ohm = 799 ohm; 29.411764 W each, 98.04 % of 30 W"},
        {"20", "100", "e12",   // no 1.6 k in E12, and 2 x 390 misses by more than 2 %
         "   The resistors is to few! Please increase the power output next time!",
         "  3 resistors: 1 string of 3 x 270 ohm = 810 ohm; 3.3333333 W each, 3.33 % of 100 W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pep) + " W, " + std::string(c.watts) + " W, " +
                     std::string(c.series));
        const std::vector<std::string> line{"rhombic-calc", "termination", "--pep",
                                            std::string(c.pep), "--resistor-watts",
                                            std::string(c.watts)};
        // Run once without --buildable, to have the plain screen text that the longer output must
        // begin with.
        const CalcRun screen = runCalc(line);
        const CalcRun run = runCalc(with(line, {"--buildable", "--series", std::string(c.series)}));
        ASSERT_EQ(run.status, 0) << run.err;
        // An assertion because the substr below starts past this text and its blank line; on a
        // shorter output it would throw.
        ASSERT_EQ(run.out.rfind(screen.out + "\n", 0), 0u);   // the screen's lines first
        const std::vector<std::string> lines = linesOf(run.out.substr(screen.out.size() + 1));
        EXPECT_EQ(linesOf(screen.out).front(), c.firstScreenLine);
        // Has to come before lines[0] and lines[1] are read.
        ASSERT_GE(lines.size(), 2u);
        // 16 characters are the 13 of "Buildable of " and the 3 of the series name; the rest of
        // the heading is left open.
        EXPECT_EQ(lines[0].substr(0, 16), "Buildable of " + std::string(c.series == "e12" ? "E12" : "E24"));
        EXPECT_EQ(lines[1], c.firstNetwork);
    }
}

// The same 1500 W and 100 W as in the first text case, so the numbers can be compared across the
// three forms.
TEST(CalcBuildable, JsonListsTheNetworksAndCsvHasARowEach) {
    const std::vector<std::string> line{"rhombic-calc", "termination", "--pep", "1500",
                                        "--resistor-watts", "100", "--buildable"};
    const CalcRun json = runCalc(with(line, {"--format", "json"}));
    ASSERT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"outcome\":\"too_few\""), std::string::npos);
    // The outcome stays "too_few" while networks are listed beside it. Both networks reach 800 ohm
    // with 8 resistors: 8 x 100 in one string, or 4 strings of 2 x 1600, which is 3200 / 4.
    EXPECT_NE(json.out.find("\"series\":\"e24\",\"load_w\":750,\"networks\":[{\"in_series\":8,"
                            "\"strings\":1,\"resistors\":8,\"resistor_ohm\":100,\"total_ohm\":800,"
                            "\"watts_each\":93.75,\"rating_share\":0.9375},{\"in_series\":2,"
                            "\"strings\":4,\"resistors\":8,\"resistor_ohm\":1600,"),
              std::string::npos);
    const CalcRun csv = runCalc(with(line, {"--format", "csv"}));
    const std::vector<std::string> rows = linesOf(csv.out);
    ASSERT_EQ(rows.size(), 6u);   // the header and the five networks listed
    // Cuts the header at the first "series", so no column before the networks' part may have that
    // word in its name.
    EXPECT_EQ(rows[0].substr(rows[0].find("series")),
              "series,load_w,network_in_series,network_strings,network_resistors,"
              "network_resistor_ohm,network_total_ohm,network_watts_each,network_rating_share");
    // The calculation's columns come before the network's. 7.5 is 750 W over 100 W, and 1.875 is a
    // quarter of it; the two empty fields after them keep the columns in line when the outcome is
    // too few.
    EXPECT_EQ(rows[1], "1500,100,too_few,7.5,1.875,,,e24,750,8,1,8,100,800,93.75,0.9375");
}

}  // namespace
}  // namespace rhombic
