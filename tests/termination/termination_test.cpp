// The termination screen on scripted keys: network results, the too-few screen, restarts,
// the layout of long numbers and the overflow report.
#include "termination/termination.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "screen/headless_terminal.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"
#include "support/extended_values.hpp"

namespace rhombic {
namespace {

// Compared with trimmed rows: leading blanks must match exactly, and trailing ones must be left
// out.
constexpr std::string_view pepRow = "         What is the maximum power output PEP to be used?";
constexpr std::string_view continueRow = "                   Do you want to continue?  < Y / N >";
constexpr std::string_view tooFewRow =
    "   The resistors is to few! Please increase the power output next time!";
constexpr std::string_view hitAnyKeyRow = "                         Hit any key to continue";

// runTermination alone on a headless terminal, with the Worksheet in view.
class TerminationRun : public testing::Test {
protected:
    // `answer` is set only if runTermination returns. A script that stops at a prompt leaves it
    // empty, and the tests then look at `stop` and the screen.
    void run(std::string_view script) {
        terminal.addKeys(parseKeyScript(script));
        stop = runHeadless([&] { answer = runTermination(console, sheet); });
    }
    std::string row(int n) const { return trimmedRow(console.screen(), n); }
    Position cursor() const { return console.screen().cursor(); }

    // Must stay above console, which is built from it: members are constructed in the order of
    // their declaration.
    HeadlessTerminal terminal{};
    Console console{terminal};
    Worksheet sheet{};
    std::optional<KeyAnswer> answer;
    RunStop stop;
};

// One pair of entries, PEP and then the rating of a resistor, with the fields and the three text
// rows they must give.
struct NetworkCase {
    std::string_view script;   // the two entries
    Single resistorCount;
    Single resistorsPerString;
    std::string_view first;    // rows 15 to 17
    std::string_view second;
    std::string_view third;
};

// GoogleTest finds this by its name and prints the script for a failing case instead of the bytes
// of the struct.
void PrintTo(const NetworkCase& c, std::ostream* out) { *out << c.script; }

class TerminationNetwork : public TerminationRun,
                           public testing::WithParamInterface<NetworkCase> {};

TEST_P(TerminationNetwork, ShowsTheNetworkAndAsksToContinue) {
    const NetworkCase& c = GetParam();
    run(c.script);
    // The checks below need the screen to be standing at the question, so the test stops here if
    // the run ended some other way.
    ASSERT_TRUE(stop.waitingForKey);
    EXPECT_EQ(sheet.resistorCount, c.resistorCount);
    EXPECT_EQ(sheet.resistorsPerString, c.resistorsPerString);
    EXPECT_EQ(sheet.totalOhms, 800.0f);
    EXPECT_EQ(row(14), "");
    EXPECT_EQ(row(15), c.first);
    EXPECT_EQ(row(16), c.second);
    EXPECT_EQ(row(17), c.third);
    for (int n = 18; n <= 21; ++n) EXPECT_EQ(row(n), "") << "row " << n;
    EXPECT_EQ(row(22), continueRow);
    // The cursor waits at the start of the row below the question.
    EXPECT_EQ(cursor(), (Position{23, 1}));
}

// The count is half the PEP over the rating: 1000 W on 10 W resistors gives 500 / 10 = 50. Four
// strings of 12.5 follow, and each string must make 3200 ohm for four in parallel to give 800, so
// a resistor is 3200 / 12.5 = 256 ohm.
INSTANTIATE_TEST_SUITE_P(
    WholeAndPartCounts, TerminationNetwork,
    testing::Values(
        NetworkCase{"1000<ret>10<ret>", 50.0f, 12.5f,
                    "       You have to use 50 non-inductive resistors of 256 Ohm.",
                    "       and you must make 4 series, each of 12.5 resistors and put them",
                    "       all together side by side in a parallel circuit to get 800 Ohm."},
        // exactly 8 is enough
        NetworkCase{"100<ret>6.25<ret>", 8.0f, 2.0f,
                    "       You have to use 8 non-inductive resistors of 1600 Ohm.",
                    "       and you must make 4 series, each of 2 resistors and put them",
                    "       all together side by side in a parallel circuit to get 800 Ohm."},
        NetworkCase{"100<ret>5<ret>", 10.0f, 2.5f,
                    "       You have to use 10 non-inductive resistors of 1280 Ohm.",
                    "       and you must make 4 series, each of 2.5 resistors and put them",
                    "       all together side by side in a parallel circuit to get 800 Ohm."},
        // 3200 / 93.75 shown rounded
        NetworkCase{"1500<ret>2<ret>", 375.0f, 93.75f,
                    "       You have to use 375 non-inductive resistors of 34.13 Ohm.",
                    "       and you must make 4 series, each of 93.75 resistors and put them",
                    "       all together side by side in a parallel circuit to get 800 Ohm."}));

TEST_F(TerminationRun, KeepsTheResistorValueUnrounded) {
    run("1500<ret>2<ret>");
    // 750 W on 2 W resistors gives 375, or 93.75 a string. 3200 / 93.75 is 34.1333.., and the
    // sheet must hold that quotient rounded once to a Single, not the 34.13 on the screen.
    EXPECT_EQ(sheet.resistorOhms, (3200.0_x / 93.75_x).toSingle());
    EXPECT_NE(sheet.resistorOhms, 34.13f);
}

TEST_F(TerminationRun, ReturnsTheContinueAnswerAndWritesOnlyItsOwnFields) {
    // Fields that belong to other parts of the calculation get distinct values, so that a write to
    // one of them shows up in the comparison below.
    Worksheet before;
    before.frequencyMHz = 14.2f;
    before.maxWidthM = 150.0f;
    before.quarterWaves = 31.0f;
    before.antennaLengthM = 291.77332f;
    before.searchFlag = SearchFlag::UpperBound;
    sheet = before;
    // The keys x, return and up do not answer the question; n does.
    run("1000<ret>10<ret>" "x<ret><up>n");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, KeyAnswer::No);

    // Starting from `before` lets one comparison check both the six fields that must change and
    // those that must not.
    Worksheet expected = before;
    expected.pepWatts = 1000.0f;
    expected.resistorWatts = 10.0f;
    expected.resistorCount = 50.0f;
    expected.resistorsPerString = 12.5f;
    expected.resistorOhms = 256.0f;
    expected.totalOhms = 800.0f;
    EXPECT_EQ(sheet, expected);
    EXPECT_EQ(row(22), continueRow);   // nothing cleared on return
}

// Long numbers: a line that ran onto the next row pushes the lines below it down, and a
// line that ends exactly in column 80 does not.
TEST_F(TerminationRun, MovesTheThirdLineBelowALongPerStringCount) {
    // 500 / 30 is held as a Single, hence the long digits. The second line has 43 columns before
    // its number, 17 for the number and 23 after it; 83 do not fit in 80, so the rest starts on
    // row 17 and the third line moves to row 18.
    run("1000<ret>30<ret>");
    EXPECT_EQ(row(15),
              "       You have to use 16.66666603088379 non-inductive resistors of 768 Ohm.");
    EXPECT_EQ(row(16), "       and you must make 4 series, each of 4.166666507720947");
    EXPECT_EQ(row(17), "resistors and put them");
    EXPECT_EQ(row(18), "       all together side by side in a parallel circuit to get 800 Ohm.");
    EXPECT_EQ(row(22), continueRow);
}

TEST_F(TerminationRun, KeepsTheSecondLineBelowAFirstLineEndingInColumn80) {
    run("1000<ret>51.1<ret>");
    // 28 characters of number text: the first line ends exactly in column 80
    EXPECT_EQ(row(15),
              "       You have to use 9.784735679626465 non-inductive resistors of 1308.16 Ohm.");
    // A full row must not leave an empty one behind it: the second line still starts on row 16. It
    // is itself 83 characters long and runs on to row 17.
    EXPECT_EQ(row(15).size(), 80u);
    EXPECT_EQ(row(16), "       and you must make 4 series, each of 2.446183919906616");
    EXPECT_EQ(row(17), "resistors and put them");
    EXPECT_EQ(row(18), "       all together side by side in a parallel circuit to get 800 Ohm.");
    EXPECT_EQ(row(22), continueRow);
}

// Fewer than 8 resistors: the too-few screen below the entries, and any key starts over.
class TerminationTooFew : public TerminationRun,
                          public testing::WithParamInterface<std::string_view> {};

TEST_P(TerminationTooFew, ShowsTheTooFewScreenBelowTheEntries) {
    run(GetParam());
    ASSERT_TRUE(stop.waitingForKey);
    // The typed power follows the prompt on this row, so just the prompt's length is compared.
    EXPECT_EQ(row(8).substr(0, pepRow.size()), pepRow);
    EXPECT_NE(row(10), "");
    EXPECT_EQ(row(11), "");
    EXPECT_EQ(row(12), tooFewRow);
    EXPECT_EQ(row(13), "");
    EXPECT_EQ(row(14), "");
    EXPECT_EQ(row(15), hitAnyKeyRow);
    EXPECT_EQ(cursor(), (Position{16, 1}));
    // The question whether to continue is not asked on this screen.
    EXPECT_EQ(row(22), "");
}

TEST_P(TerminationTooFew, StartsOverAfterAnyKey) {
    // An arrow key stands for any key, as it types no character. The joined string lives until
    // run() returns, so the view passed to it stays valid.
    run(std::string(GetParam()) + "<left>");
    ASSERT_TRUE(stop.waitingForKey);
    EXPECT_EQ(row(1), "                     The RHOMBIC Calculation Program");
    EXPECT_EQ(row(8), pepRow);
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(15), "");
}

// Half the PEP over the rating again: 750 / 100 is 7.5, and 50 / 7 is about 7.14. The last pair
// gives 5E-61, far below the smallest Single, so the count becomes 0 and takes the same path.
INSTANTIATE_TEST_SUITE_P(BelowEight, TerminationTooFew,
                         testing::Values("1500<ret>100<ret>",   // 7.5
                                         "100<ret>7<ret>",      // 50 / 7
                                         "1E-30<ret>1E30<ret>"  // stored as 0
                                         ));

// A refused entry starts the screen over at the PEP prompt, with no message.
class TerminationRefused : public TerminationRun,
                           public testing::WithParamInterface<std::string_view> {};

TEST_P(TerminationRefused, AsksForThePepPowerAgain) {
    run(GetParam());
    ASSERT_TRUE(stop.waitingForKey);
    EXPECT_EQ(row(1), "                     The RHOMBIC Calculation Program");
    // Everything but the title and the prompt must be blank, including the rows where a refused
    // rating was typed.
    for (int n = 2; n <= 25; ++n) {
        if (n != 8) {
            EXPECT_EQ(row(n), "") << "row " << n;
        }
    }
    EXPECT_EQ(row(8), pepRow);
    // The prompt ends in column 57, so the cursor waits after one blank.
    EXPECT_EQ(cursor(), (Position{8, 59}));
}

// Zero and a negative number are tried at both entries. A refused rating also drops the power
// already accepted.
INSTANTIATE_TEST_SUITE_P(ZeroOrLess, TerminationRefused,
                         testing::Values("0<ret>", "-5<ret>", "100<ret>0<ret>",
                                         "100<ret>-1<ret>"));

TEST_F(TerminationRun, ReportsACountTooLargeForASingle) {
    // Both entries fit a Single, but the count, 5E29 / 1E-30 = 5E59, is beyond its largest value
    // of about 3.4E38. The run ends with the report and status 0, and no network is shown.
    run("1E30<ret>1E-30<ret>");
    EXPECT_TRUE(stop.ended);
    EXPECT_EQ(stop.exitStatus, 0);
    EXPECT_EQ(row(12), "Error 6  at pgm-ctr: 300");
    EXPECT_EQ(row(15), "");
}

TEST_F(TerminationRun, AsksAgainAfterTooFewAndThenShowsTheNetwork) {
    // The first pass gives 50 / 7, too few; k is the key that starts over; the second pass gives
    // 50 / 5 = 10, and y answers the question.
    run("100<ret>7<ret>" "k" "100<ret>5<ret>" "y");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, KeyAnswer::Yes);
    // The restart must have cleared the too-few message.
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(15), "       You have to use 10 non-inductive resistors of 1280 Ohm.");
}

TEST_F(ScriptedRun, TerminationResultThenTheProgramEndsOnNo) {
    run("y1000<ret>10<ret>");
    EXPECT_EQ(row(15), "       You have to use 50 non-inductive resistors of 256 Ohm.");
    EXPECT_EQ(cursor(), (Position{23, 1}));
    EXPECT_TRUE(waitingForKey());
    // The script is given again from the start with n added, not continued from where the first
    // one stopped.
    run("y1000<ret>10<ret>n");
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitStatus(), 0);
    // Here the screen is cleared after No, whereas runTermination on its own leaves its text
    // standing.
    EXPECT_EQ(row(15), "");
}

}  // namespace
}  // namespace rhombic
