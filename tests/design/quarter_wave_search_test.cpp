// The quarter-wave search on whole worksheets: outcomes, pass counts, exact Single results,
// the strict fit at the boundary, and the overflow report of a store.
#include "design/quarter_wave_search.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "screen/console.hpp"
#include "screen/headless_terminal.hpp"
#include "support/antenna_entries.hpp"
#include "support/case_name.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

struct SearchCase {
    std::string_view name;
    Single frequencyMHz;
    Single maxWidthM;
    Single maxLengthM;
    SearchOutcome outcome;
    int passes;
    Single quarterWaves;
    SearchFlag flagAtEnd;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class QuarterWaveSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(QuarterWaveSearchTest, EndsWithTheOutcomeCountAndFlag) {
    const SearchCase& c = GetParam();
    Worksheet sheet = antennaEntries(c.frequencyMHz, c.maxWidthM, c.maxLengthM);
    const SearchRun run = runQuarterWaveSearch(sheet);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(run.passes, c.passes);
    EXPECT_EQ(sheet.quarterWaves, c.quarterWaves);
    EXPECT_EQ(sheet.searchFlag, c.flagAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    FitsBelowTheTop, QuarterWaveSearchTest,
    testing::Values(
        // 33 is too wide (152.81 m): back to 31
        SearchCase{"Width150", 14.2f, 150.0f, 400.0f, SearchOutcome::Fitted, 14, 31.0f,
                   SearchFlag::Growing},
        // the width at 31 exactly: equal fits
        SearchCase{"WidthEqualAt31", 14.2f, 148.66578f, 400.0f, SearchOutcome::Fitted, 14, 31.0f,
                   SearchFlag::Growing},
        // one step of a Single below it: 31 exceeds
        SearchCase{"WidthJustBelow31", 14.2f, 148.66577f, 400.0f, SearchOutcome::Fitted, 13,
                   29.0f, SearchFlag::Growing},
        // 11 is too wide (84.98 m)
        SearchCase{"OnlyNineFits", 14.2f, 80.0f, 1000.0f, SearchOutcome::Fitted, 3, 9.0f,
                   SearchFlag::Growing},
        // the length limits it here, not the width
        SearchCase{"LengthLimits", 14.2f, 1000.0f, 291.77332f, SearchOutcome::Fitted, 14, 31.0f,
                   SearchFlag::Growing}),
    caseName<SearchCase>);

INSTANTIATE_TEST_SUITE_P(
    FitsAtTheTop, QuarterWaveSearchTest,
    testing::Values(
        SearchCase{"Roomy", 14.2f, 1000.0f, 1000.0f, SearchOutcome::OutsideRange, 26, 55.0f,
                   SearchFlag::UpperBound},
        // exactly the width and length at 55: 57 is never compared
        SearchCase{"ExactlyTheDesignAt55", 14.2f, 215.28847f, 539.62531f,
                   SearchOutcome::OutsideRange, 26, 55.0f, SearchFlag::UpperBound},
        SearchCase{"TinyAntenna", 1e30f, 1.0f, 1.0f, SearchOutcome::OutsideRange, 26, 55.0f,
                   SearchFlag::UpperBound}),
    caseName<SearchCase>);

INSTANTIATE_TEST_SUITE_P(
    TooBigAtNine, QuarterWaveSearchTest,
    testing::Values(
        // both too great: too wide wins
        SearchCase{"WideAndLong", 14.2f, 60.0f, 50.0f, SearchOutcome::TooWide, 1, 9.0f,
                   SearchFlag::Growing},
        SearchCase{"OnlyLong", 14.2f, 100.0f, 50.0f, SearchOutcome::TooLong, 1, 9.0f,
                   SearchFlag::Growing},
        // one step of a Single below the width at 9
        SearchCase{"WidthJustBelowNine", 14.2f, 74.91646f, 1000.0f, SearchOutcome::TooWide, 1,
                   9.0f, SearchFlag::Growing}),
    caseName<SearchCase>);

TEST(QuarterWaveSearch, GivesTheExactDesignOf31QuarterWaves) {
    Worksheet sheet = antennaEntries(14.2f, 150.0f, 400.0f);
    EXPECT_EQ(searchQuarterWaves(sheet), SearchOutcome::Fitted);
    EXPECT_EQ(sheet.quarterWaves, 31.0f);
    EXPECT_EQ(sheet.quarterWaveM, 5.2816901f);
    EXPECT_EQ(sheet.sideLengthM, 163.73239f);
    EXPECT_EQ(sheet.legAngleDeg, 54.0f);
    EXPECT_EQ(sheet.gainUnterminatedDb, 10.9f);
    EXPECT_EQ(sheet.gainTerminatedDb, 16.0f);
    EXPECT_EQ(sheet.antennaWidthM, 148.66579f);
    EXPECT_EQ(sheet.antennaLengthM, 291.77332f);
    // the entries are left as they were
    EXPECT_EQ(sheet.frequencyMHz, 14.2f);
    EXPECT_EQ(sheet.maxWidthM, 150.0f);
    EXPECT_EQ(sheet.maxLengthM, 400.0f);
}

TEST(QuarterWaveSearch, KeepsTheDesignOf55AfterThePassAt57) {
    Worksheet sheet = antennaEntries(14.2f, 1000.0f, 1000.0f);
    EXPECT_EQ(searchQuarterWaves(sheet), SearchOutcome::OutsideRange);
    EXPECT_EQ(sheet.legAngleDeg, 43.5f);
    EXPECT_EQ(sheet.gainUnterminatedDb, 12.5f);
    EXPECT_EQ(sheet.gainTerminatedDb, 18.625f);
    EXPECT_EQ(sheet.sideLengthM, 55.0f * sheet.quarterWaveM);
    EXPECT_EQ(sheet.antennaWidthM, 215.28847f);
    EXPECT_EQ(sheet.antennaLengthM, 539.62531f);
}

TEST(QuarterWaveSearch, LeavesTheDesignOfNineWhenNineDoesNotFit) {
    Worksheet sheet = antennaEntries(14.2f, 60.0f, 50.0f);
    EXPECT_EQ(searchQuarterWaves(sheet), SearchOutcome::TooWide);
    EXPECT_EQ(sheet.legAngleDeg, 104.0f);
    EXPECT_EQ(sheet.gainUnterminatedDb, 5.2f);
    EXPECT_EQ(sheet.antennaWidthM, 74.916466f);
    EXPECT_EQ(sheet.antennaLengthM, 58.531254f);
}

TEST(QuarterWaveSearch, HandlesLengthsFarBelowAMetre) {
    Worksheet sheet = antennaEntries(1e30f, 1.0f, 1.0f);
    searchQuarterWaves(sheet);
    EXPECT_EQ(sheet.quarterWaveM, 7.49999972e-29f);
    EXPECT_EQ(sheet.sideLengthM, 4.1249999e-27f);
    EXPECT_EQ(sheet.antennaWidthM, 3.05709639e-27f);
    EXPECT_EQ(sheet.antennaLengthM, 7.66267975e-27f);
}

// A store past the largest Single ends the program with the report, before any result.
struct OverflowCase {
    std::string_view name;
    Single frequencyMHz;
    std::string_view report;
};

void PrintTo(const OverflowCase& c, std::ostream* out) { *out << c.name; }

class QuarterWaveSearchOverflow : public testing::TestWithParam<OverflowCase> {
protected:
    HeadlessTerminal terminal{};
    Console console{terminal};
};

TEST_P(QuarterWaveSearchOverflow, ReportsTheStoreThatOverflowed) {
    Worksheet sheet = antennaEntries(GetParam().frequencyMHz, 3.4e38f, 3.4e38f);
    const RunStop stop = runHeadless([&] { searchQuarterWaves(sheet); });
    EXPECT_TRUE(stop.ended) << "the search returned";
    EXPECT_EQ(stop.exitStatus, 0);
    EXPECT_EQ(trimmedRow(terminal.frame(), 2), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    FarBelowRadio, QuarterWaveSearchOverflow,
    testing::Values(
        // the quarter wavelength itself, before any pass
        OverflowCase{"QuarterWave", 1e-37f, "Error 6  at pgm-ctr: 201"},
        // 9 quarter waves of 7.5e37 m
        OverflowCase{"SideAtNine", 1e-36f, "Error 6  at pgm-ctr: 202"},
        // a side of 2.7e38 m fits, its width does not
        OverflowCase{"WidthAtNine", 2.5e-36f, "Error 6  at pgm-ctr: 203"}),
    caseName<OverflowCase>);

}  // namespace
}  // namespace rhombic
