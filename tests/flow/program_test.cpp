// Whole-program runs of the flow: the start screen, the antenna entry screen, restarts, the end.
#include "flow/program.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/console.hpp"
#include "support/case_name.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

// Runs the whole program on scripted keys and compares the screen, the cursor and the state of the
// run once it ends or waits for a key. The expected screens are built from the row texts by
// screenOf, so comparing screenText also shows that no other row holds leftovers. The tests follow
// the flow from the start question through the three antenna entries and their refusals to the
// question after the results, then to a restart or the end. The last test repeats one script with
// the keys handed out singly.
const std::string titleRow = std::string(21, ' ') + "The RHOMBIC Calculation Program";
const std::string startQuestionRow =
    std::string(9, ' ') + "Do you want to terminate the end of antenna < Y / N >";
const std::string firstIntroRow =
    std::string(11, ' ') + "This program calculate the RHOMBIC antenna with the";
const std::string secondIntroRow =
    std::string(11, ' ') + "sidelengths counted out from 9 to 55 quarterwaves.";
// 9 blanks and 41 characters end in column 50; one blank follows, so typing starts in column 52,
// where the tests expect the cursor.
const std::string frequencyRow = std::string(9, ' ') + "What frequensy in MHz do you want to use?";
const std::string widthRow = std::string(9, ' ') + "What is the maximum with in meters?";
const std::string lengthRow = std::string(9, ' ') + "What is the maximum length in meters?";

// Every row of a screen that holds only `rows` (row number -> text); the rest empty.
std::string screenOf(std::initializer_list<std::pair<int, std::string>> rows) {
    // Line breaks stand between rows, none behind the last. A row number given twice would run its
    // texts together, and one outside 1 to screenRows would be dropped.
    std::string text;
    for (int n = 1; n <= screenRows; ++n) {
        for (const auto& [row, content] : rows) {
            if (row == n) text += content;
        }
        if (n < screenRows) text += '\n';
    }
    return text;
}

// Must stay below the row strings: within one source file these objects are initialized in order
// of definition.
const std::string startScreen = screenOf({{1, titleRow}, {5, startQuestionRow}});
const std::string freshAntennaScreen =
    screenOf({{1, titleRow}, {7, firstIntroRow}, {9, secondIntroRow}, {14, frequencyRow}});

TEST_F(ScriptedRun, StartScreenAsksTheTerminationQuestionWithTheCursorHidden) {
    run("");
    EXPECT_EQ(screenText(), startScreen);
    EXPECT_EQ(cursor(), (Position{6, 1}));
    EXPECT_FALSE(cursorVisible());
    EXPECT_TRUE(waitingForKey());
}

TEST_F(ScriptedRun, NoAtTheStartGoesToTheAntennaEntryScreen) {
    for (const char* answer : {"n", "N"}) {
        SCOPED_TRACE(answer);
        // Each run has to begin at the start screen; if the second went on from the first, N would
        // be typed into the frequency entry.
        run(answer);
        EXPECT_EQ(screenText(), freshAntennaScreen);
        EXPECT_EQ(cursor(), (Position{14, 52}));
        EXPECT_TRUE(cursorVisible());
        EXPECT_TRUE(waitingForKey());
    }
}

TEST_F(ScriptedRun, KeysOtherThanYesOrNoLeaveTheStartQuestionWaiting) {
    for (const char* key : {"x", "<ret>", "<sp>", "<up>", "<left>", "<f1>", "<c-c>", "<esc>", "j",
                            "O", "7", "<tab>", "<bs>"}) {
        SCOPED_TRACE(key);
        run(key);
        EXPECT_EQ(screenText(), startScreen);
        EXPECT_EQ(cursor(), (Position{6, 1}));
        EXPECT_TRUE(waitingForKey());
    }
}

TEST_F(ScriptedRun, EntriesAreEchoedBehindTheirPromptsOnRows14To18) {
    // Without a last <ret> the third entry stays open: its text starts in column 48, so two digits
    // put the cursor in column 50.
    run("n14.2<ret>150<ret>40");
    EXPECT_EQ(row(14), frequencyRow + " 14.2");
    EXPECT_EQ(row(16), widthRow + " 150");
    EXPECT_EQ(row(18), lengthRow + " 40");
    EXPECT_EQ(cursor(), (Position{18, 50}));
}

// A script ends with the <ret> of the refused value, after none, one or two accepted entries.
struct Refusal {
    const char* name;
    const char* script;   // typed after "n"
};

class AntennaRefusal : public ScriptedRun, public testing::WithParamInterface<Refusal> {};

TEST_P(AntennaRefusal, StartsTheScreenAgainFromTheFrequency) {
    run(std::string("n") + GetParam().script);
    // Accepted entries have to vanish along with the refused one, since the fresh screen has no
    // prompts on rows 16 and 18.
    EXPECT_EQ(screenText(), freshAntennaScreen);
    EXPECT_EQ(cursor(), (Position{14, 52}));
    EXPECT_TRUE(waitingForKey());
}

// 1E-46 is above zero as typed, but less than half the smallest Single, about 1.4E-45, so it is
// stored as 0 and refused.
INSTANTIATE_TEST_SUITE_P(
    ValuesOfZeroOrLess, AntennaRefusal,
    testing::Values(Refusal{"ZeroFrequency", "0<ret>"},
                    Refusal{"NegativeFrequency", "-14.2<ret>"},
                    Refusal{"EnterAlone", "<ret>"},
                    Refusal{"NotANumber", "abc<ret>"},
                    Refusal{"StoredAsZero", "1E-46<ret>"},
                    Refusal{"ZeroWidth", "14.2<ret>0<ret>"},
                    Refusal{"NegativeWidth", "14.2<ret>-1<ret>"},
                    Refusal{"ZeroLengthAfterTwoAccepted", "14.2<ret>150<ret>0<ret>"},
                    Refusal{"NegativeLength", "14.2<ret>150<ret>-400<ret>"}),
    caseName<Refusal>);

TEST_F(ScriptedRun, ATinyPositiveFrequencyIsAccepted) {
    run("n0.001<ret>");
    // The width prompt on row 16 is the sign that the frequency was accepted.
    EXPECT_EQ(row(14), frequencyRow + " 0.001");
    EXPECT_EQ(row(16), widthRow);
}

TEST_F(ScriptedRun, TheResultsScreenAsksForANewCalculationOnRow23) {
    run("n14.2<ret>150<ret>400<ret>");
    EXPECT_EQ(row(1), titleRow);
    EXPECT_EQ(row(23), "            Do you want a new calculation?  < Y / N >");
    EXPECT_EQ(cursor(), (Position{24, 1}));
    EXPECT_FALSE(cursorVisible());
    EXPECT_TRUE(waitingForKey());
}

TEST_F(ScriptedRun, YesAfterTheResultsLeadsToTheAntennaEntryScreenAgain) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        // x and <down> come first to show that the question passes over other keys and still takes
        // the answer.
        run(std::string("n14.2<ret>150<ret>400<ret>x<down>") + answer);
        EXPECT_EQ(screenText(), freshAntennaScreen);
    }
}

TEST_F(ScriptedRun, NoAfterTheResultsEndsOnAnEmptyScreenWithStatusZero) {
    for (const char* answer : {"n", "N"}) {
        SCOPED_TRACE(answer);
        run(std::string("n14.2<ret>150<ret>400<ret>") + answer + "ignored after the end");
        EXPECT_TRUE(ended());
        EXPECT_EQ(exitStatus(), 0);
        EXPECT_EQ(screenText(), screenOf({}));
        EXPECT_EQ(cursor(), (Position{1, 1}));
    }
}

TEST_F(ScriptedRun, AnOverflowingEntryEndsWithTheReportBelowIt) {
    // The largest Single is about 3.4E38, so 4E38 cannot be stored. The run ends there, with
    // status 0 and one empty row between the entry and the report.
    run("n4E38<ret>");
    EXPECT_TRUE(ended());
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(row(14), frequencyRow + " 4E38");
    EXPECT_EQ(row(15), "");
    EXPECT_EQ(row(16), "Error 6  at pgm-ctr: 122");
}

// A host that hands out a key only after the program has waited for one: every key is typed
// while the program is idle, never ahead.
class KeyByKeyTerminal : public HeadlessTerminal {
public:
    using HeadlessTerminal::HeadlessTerminal;
    // Clearing the flag before handing over a key makes the next call come back empty until idle
    // has run again.
    std::optional<KeyPress> takeKey() override {
        if (!released_) return std::nullopt;
        released_ = false;
        return HeadlessTerminal::takeKey();
    }
    void idle() override {
        HeadlessTerminal::idle();
        released_ = true;
    }

private:
    // Starts false, so even the first key is held back until the program has idled once.
    bool released_ = false;
};

TEST(KeysTypedAhead, GiveTheSameRunAsKeysTypedOneByOne) {
    // Covers an ignored key, a refused entry, a correction, a finished calculation and a restart.
    // Discarding waiting keys at a screen change would lose only those typed ahead, and the two
    // screens would differ.
    const std::string script = "xn0<ret>14.2<ret>150<ret>4<bs>400<ret><f1>y1<esc>7<ret>8<ret>9<ret>";
    const RunResult ahead = runScript(script);
    KeyByKeyTerminal terminal(parseKeyScript(script));
    const RunResult byKey = runProgramOn(terminal);
    EXPECT_TRUE(ahead.waitingForKey);
    EXPECT_TRUE(byKey.waitingForKey);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_EQ(byKey.screen, ahead.screen);
}

}  // namespace
}  // namespace rhombic
