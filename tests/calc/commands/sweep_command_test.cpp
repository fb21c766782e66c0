// sweep: each row the design at its frequency, in each form.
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

// Every row of a sweep is the design at the frequency it prints, and that frequency is
// from + i * step, computed once and stored.
TEST(CalcSweep, EachRowIsTheDesignAtItsFrequency) {
    // A step of 0.1 has no exact binary form, which makes the rounding of the frequencies matter.
    const CalcRun sweep = runCalc({"rhombic-calc", "sweep", "--from", "3.5", "--to", "29.7",
                                   "--step", "0.1", "--max-width", "150", "--max-length", "400"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const std::vector<std::string> rows = linesOf(sweep.out);
    // (29.7 - 3.5) / 0.1 is 262 steps, so 263 frequencies, and one header line before them.
    ASSERT_EQ(rows.size(), 1u + 263u);   // 3.5 to 29.7 by 0.1, the last stored as 29.7
    for (std::size_t at = 1; at < rows.size(); ++at) {
        // The frequency is the first column, and its printed text goes unchanged into the design
        // command. The rows can agree only if that text reads back as the value the sweep used.
        const std::string frequency = rows[at].substr(0, rows[at].find(','));
        const CalcRun single =
            runCalc(with({"rhombic-calc"}, {"design", "--frequency", frequency, "--max-width",
                                            "150", "--max-length", "400", "--format", "csv"}));
        ASSERT_EQ(single.status, 0);
        EXPECT_EQ(linesOf(single.out)[0], rows[0]);
        // The whole row must match character for character, not just the numbers within some
        // tolerance.
        EXPECT_EQ(linesOf(single.out)[1], rows[at]);
        const auto i = static_cast<int>(at - 1);
        // The product is formed in the wider type and rounded once. For the last row, 3.5 + 262 *
        // 0.1f is about 29.7000004, which still stores as 29.7f; adding the step row by row in
        // Single would gather a rounding error at each addition.
        EXPECT_EQ(frequency, shortestText(storeSingle(widen(3.5f) + i * widen(0.1f),
                                                      CheckSite::SweepFrequency)));
    }
}

TEST(CalcSweep, TextBlocksAndJsonArray) {
    // 14.2 would not do as --to: 14 + 0.2f lies above 14.2f, so it would give one row
    const std::vector<std::string> line{"rhombic-calc", "sweep",        "--from",
                                        "14",           "--to",         "14.25",
                                        "--step",       "0.25",         "--max-width",
                                        "150",          "--max-length", "400"};
    const CalcRun text = runCalc(with(line, {"--format", "text"}));
    const CalcRun first = runCalc(with({"rhombic-calc"}, {"design", "--frequency", "14",
                                                          "--max-width", "150", "--max-length",
                                                          "400"}));
    const CalcRun second = runCalc(with({"rhombic-calc"}, {"design", "--frequency", "14.25",
                                                           "--max-width", "150",
                                                           "--max-length", "400"}));
    // The first block ends with its own line end, so the "\n" before the second heading makes a
    // blank line between the blocks; none follows the last block.
    EXPECT_EQ(text.out, "14 MHz\n" + first.out + "\n14.25 MHz\n" + second.out);
    const CalcRun json = runCalc(with(line, {"--format", "json"}));
    const CalcRun firstJson = runCalc(with({"rhombic-calc"}, {"design", "--frequency", "14",
                                                              "--max-width", "150",
                                                              "--max-length", "400",
                                                              "--format", "json"}));
    std::string opening(1, '[');
    // Drops the line end of the single design's output: inside the array a comma follows the
    // object directly.
    opening += firstJson.out.substr(0, firstJson.out.size() - 1);
    opening += ',';
    // Only the opening is compared, up to the comma after the first object; the check below pins
    // how the array closes.
    EXPECT_EQ(json.out.rfind(opening, 0), 0u);
    EXPECT_EQ(json.out.substr(json.out.size() - 2), "]\n");
}

}  // namespace
}  // namespace rhombic
